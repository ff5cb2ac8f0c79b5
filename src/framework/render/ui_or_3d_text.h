#pragma once
// UIor3DText: one interface over a UI text, a 3D text mesh, or both (scene data sets either).
#include <string>

#include "platform/core/math/color.h"
#include "platform/core/object.h"

class Text;
class TextMesh;

struct UIor3DText {
  Ref<Text> uiText;
  Ref<TextMesh> textMesh;

  /// True when either element is set and alive.
  explicit operator bool() const;

  /// The UI text's colour, else the text mesh's material colour (its own colour without a
  /// material). NullReferenceError with neither element.
  Color color() const;
  /// Sets the colour on each element present.
  void SetColor(const Color& c);
  /// The UI text's text, else the mesh's. NullReferenceError with neither element.
  std::string text() const;
  /// Sets the text on each element present.
  void SetText(const std::string& t);
};
