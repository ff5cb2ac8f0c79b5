#pragma once
// TranslatableTextMesh: puts the text of `value` on the first text of its scene object or its
// active descendants, once, before its first frame (a later language change leaves it).
#include "framework/core/translatable.h"
#include "framework/render/ui_or_3d_text.h"
#include "platform/core/component.h"

class TranslatableTextMesh : public Behaviour {
 public:
  Translatable value;
  /// The text written to (found at start): a UI text or a 3D text mesh.
  UIor3DText myText;

  void Start() override;
};
