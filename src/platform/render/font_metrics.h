#pragma once
// FontMetrics: how wide the back end's font draws a line of text, for layout that needs the
// width before anything is drawn (the bounds of a TextMesh). A back end that draws text installs
// its measurer while it lives; without one (headless) every character is half a glyph high
// wide, the engine's fixed-width model.
#include <string>

#include "platform/render/text_types.h"

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// Width in pixels of one line of text drawn at `pixelSize` (the font's size in pixels).
  virtual int LineWidth(const std::string& utf8, int pixelSize, FontStyle style) = 0;

  /// The measurer in use; nullptr for the fixed-width model.
  static FontMetrics* installed();
  /// Not owned: the caller uninstalls it before it goes away.
  static void Install(FontMetrics* metrics);
  /// Back to the fixed-width model if `metrics` is the one in use.
  static void Uninstall(FontMetrics* metrics);

  /// Width of one line (no line feeds) in glyph heights, measured at kMeasureSize pixels and
  /// cached per text and style.
  static float LineWidthInGlyphs(const std::string& line, FontStyle style);
  /// Large enough that the hinting of small sizes does not skew the widths.
  static constexpr int kMeasureSize = 64;
  /// The fixed-width model's width of a character, in glyph heights.
  static constexpr float kFixedWidth = 0.5f;
};
