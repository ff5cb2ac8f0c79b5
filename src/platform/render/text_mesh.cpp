/*
 * Works out the box of a text from character and line counts, without font metrics. LocalRect
 * measures the text and places the box by its anchor; bounds carries it into the world, and
 * RenderList projects the same rectangle.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"

namespace {
// Characters (UTF-8 code points) of the longest line, and the number of lines.
void Measure(const std::string& s, int& longest, int& lines) {
  longest = 0;
  lines = 1;
  int cur = 0;
  for (unsigned char c : s) {
    if (c == '\n') {
      longest = std::max(longest, cur);
      cur = 0;
      ++lines;
    } else if ((c & 0xC0) != 0x80) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte
      // letter counts once.
      ++cur;
    }
  }
  longest = std::max(longest, cur);
}
}  // namespace

float TextMesh::lineHeight() const {
  return characterSize * effectiveFontSize() / 10.0f * lineSpacing;
}

Rect TextMesh::LocalRect() const {
  int longest, lines;
  Measure(text, longest, lines);
  float glyphHeight = characterSize * effectiveFontSize() / 10.0f;
  // With glyph height 2 and spacing 1, lines of 4 and 2 characters give w = 4 * 0.5 * 2 = 4 and h
  // = 2 + 1 * 2 = 4; anchored UpperLeft, the rect is (0, -4, 4, 4).
  float w = longest * 0.5f * glyphHeight;
  float h = glyphHeight + (lines - 1) * lineHeight();
  // Measure reports one line even for empty text.
  if (text.empty()) h = 0;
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
