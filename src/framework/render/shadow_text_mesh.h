#pragma once
// ShadowTextMesh: keeps this object's UI text equal to another UI text (shadow copies of
// scoreboard texts).
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Text;

class ShadowTextMesh : public Behaviour {
 public:
  Ref<Text> shadowTarget;
  std::string lastText;
  Ref<Text> myMesh;

  void Start() override;
  void Update() override;

 private:
  bool copiedOnce_ = false;  // the first text is copied even when it is empty
};
