#pragma once
// TextMesh: text drawn in the world, facing along the object's +z like a sprite.
//
// Glyph model used for bounds and layout (the backend rasterises the real glyphs inside the
// box): a glyph is characterSize * fontSize / 10 world units high (fontSize 0 means 13), lines
// are that times lineSpacing apart, and a line is as wide as FontMetrics measures it (half a
// glyph height per character without a back end's font). The box is placed so that `anchor`
// sits at the object's origin.
#include <string>

#include "platform/core/math/color.h"
#include "platform/core/math/rect.h"
#include "platform/render/renderer.h"
#include "platform/render/text_types.h"

class TextMesh : public Renderer {
 public:
  std::string text;
  int fontSize = 0;  ///< 0: the font's default size (13)
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float offsetZ = 0;
  float tabSize = 4;
  bool richText = true;
  FontStyle fontStyle = FontStyle::Normal;
  Color color{1, 1, 1, 1};

  int effectiveFontSize() const { return fontSize > 0 ? fontSize : 13; }
  /// World units from one line to the next (before scale).
  float lineHeight() const;
  /// The text's box in the object's local plane (z = offsetZ), x right, y up.
  Rect LocalRect() const;
  Bounds bounds() const override;
};
