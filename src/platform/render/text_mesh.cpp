/*
 * Estimates the box of a world-space text from its line count and longest line. Measure works in
 * glyph heights, LocalRect scales the result to local units and shifts it by the anchor, and
 * bounds carries that box through the object's transform.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/font_metrics.h"

namespace {
// Width of the longest line in glyph heights, and the number of lines.
void Measure(const std::string& s, FontStyle style, float& longest, int& lines) {
  longest = 0;
  lines = 1;
  if (s.find('\n') == std::string::npos) {  // the common case, without a copy
    longest = FontMetrics::LineWidthInGlyphs(s, style);
    return;
  }
  size_t start = 0;
  for (;;) {
    size_t end = s.find('\n', start);
    std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    longest = std::max(longest, FontMetrics::LineWidthInGlyphs(line, style));
    if (end == std::string::npos) break;
    // After a final newline this equals the size, which substr accepts, so "a\n" counts as two
    // lines.
    start = end + 1;
    ++lines;
  }
}
}  // namespace

float TextMesh::lineHeight() const {
  return characterSize * effectiveFontSize() / 10.0f * lineSpacing;
}

Rect TextMesh::LocalRect() const {
  float longest;
  int lines;
  Measure(text, fontStyle, longest, lines);
  float glyphHeight = characterSize * effectiveFontSize() / 10.0f;
  float w = longest * glyphHeight;
  // Spacing applies between lines only: font size 20, characterSize 1, lineSpacing 1.5 and three
  // lines give 2 + 2 * 3 = 8.
  float h = glyphHeight + (lines - 1) * lineHeight();
  // Measure reports one line even for empty text.
  if (text.empty()) h = 0;
  // UpperLeft gives x = 0 and y = -h, so the text hangs below the origin.
  return Rect(-AnchorX(anchor) * w, -AnchorY(anchor) * h, w, h);
}

Bounds TextMesh::bounds() const {
  Rect r = LocalRect();
  Bounds local(Vector3(r.x + r.width / 2, r.y + r.height / 2, offsetZ),
               Vector3(r.width, r.height, 0));
  return TransformBounds(transform(), local);
}

VLM_REGISTER(TextMesh, Renderer)
    .Field("text", &TextMesh::text)
    .Field("offsetZ", &TextMesh::offsetZ)
    .Field("characterSize", &TextMesh::characterSize)
    .Field("lineSpacing", &TextMesh::lineSpacing)
    .Field("anchor", &TextMesh::anchor)
    .Field("alignment", &TextMesh::alignment)
    .Field("tabSize", &TextMesh::tabSize)
    .Field("fontSize", &TextMesh::fontSize)
    .Field("fontStyle", &TextMesh::fontStyle)
    .Field("richText", &TextMesh::richText)
    .Field("color", &TextMesh::color);
