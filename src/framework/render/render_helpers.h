#pragma once
// Rendering helpers: cycling a material's colour through a list, and lifting children's
// materials above a render queue.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/color.h"
#include "platform/task/task.h"

class Material;

/// ColorCycler: blends a material's colour from each entry of `colors` to the next,
/// `colorsPerSecond` entries a second.
class ColorCycler : public Behaviour {
 public:
  std::vector<Color> colors;
  float colorsPerSecond = 1;
  /// When empty, its renderer's own material.
  Ref<Material> material;
  /// Colour properties to set; empty means the main colour.
  std::vector<std::string> setFields;
  /// In colours.
  float timeOffset = 0;

  int fromColor() const { return fromColor_; }
  int toColor() const { return toColor_; }

  void Start() override;
  void Update() override;

 private:
  int fromColor_ = 0;
  int toColor_ = 0;
};

/// SetRenderQueueOfChildren: after `waitFrames` frames, gives every renderer below it whose
/// material draws at or below `ensureAbove` its own copy of the material, raised by
/// `ensureAbove`.
class SetRenderQueueOfChildren : public Behaviour {
 public:
  int ensureAbove = 0;
  int waitFrames = 0;

  /// Starts the task below.
  void Start() override;
  /// Waits the frames, then lifts the queues.
  Task LiftQueues();
};
