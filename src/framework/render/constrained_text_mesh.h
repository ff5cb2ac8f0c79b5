#pragma once
// ConstrainedTextMesh: a text that wraps itself to `targetWidth` whenever it is set, on the first
// 3D text mesh of its object or below.
#include <memory>
#include <string>

#include "framework/render/text_size.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class TextMesh;

class ConstrainedTextMesh : public Behaviour {
 public:
  /// Width to wrap to, in world units (scene setting).
  float targetWidth = 0;
  Ref<TextMesh> mesh;
  std::unique_ptr<TextSize> sizer;

  /// The mesh's text; empty without a mesh.
  std::string text() const;
  /// Sets the mesh's text, then fits it to targetWidth.
  void SetText(const std::string& value);

  /// Without a text mesh: logs an error and removes itself.
  void Awake() override;
};
