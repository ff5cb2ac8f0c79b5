/*
 * Measures characters by showing them in the mesh and reading its bounds, then adds up the cached
 * widths to size and wrap text. The constructor has to set textMesh before GetSpace, since
 * measuring goes through mesh(). FitToWidth cuts the text at its line feeds and has WrapLine break
 * each piece.
 */
#include "framework/render/text_size.h"

#include <vector>

#include "framework/render/text_chars.h"
#include "platform/core/errors.h"
#include "platform/render/text_mesh.h"

TextSize::TextSize(TextMesh* tm) {
  if (!tm) throw NullReferenceError("TextSize: no text mesh");
  textMesh = tm;
  renderer = tm;
  GetSpace();
}

TextMesh& TextSize::mesh() {
  TextMesh* m = textMesh.get();
  if (!m) throw NullReferenceError("TextSize: the text mesh is gone");
  return *m;
}

float TextSize::Measure(const std::string& s) {
  TextMesh& m = mesh();
  // The mesh's own text is set aside and put back, so measuring leaves it unchanged for the
  // caller.
  std::string kept = std::move(m.text);
  m.text = s;
  float w = m.bounds().size().x;
  m.text = std::move(kept);
  return w;
}

void TextSize::GetSpace() {
  float a = Measure("a");
  float b = Measure("a a");
  // If "a" is 0.5 wide and "a a" 1.25, the space is 0.25.
  dict[" "] = b - 2 * a;
  dict["a"] = a;
}

float TextSize::CharWidth(const std::string& c) {
  if (c == "\n") return 0;
  auto it = dict.find(c);
  if (it != dict.end()) return it->second;
  float w = Measure(c);
  dict.emplace(c, w);
  return w;
}

float TextSize::width() { return GetTextWidth(mesh().text); }

float TextSize::height() { return mesh().bounds().size().y; }

float TextSize::GetTextWidth(const std::string& s) {
  float total = 0;
  for (const std::string& c : text_chars::Split(s)) total += CharWidth(c);
  return total;
}

std::string TextSize::WrapLine(const std::string& s, float w) {
  if (w <= 0 || s.empty()) return s;
  const std::vector<std::string> chars = text_chars::Split(s);
  std::string out, word;
  float wordWidth = 0, lineWidth = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::string& c = chars[i];
    const float cw = CharWidth(c);
    const bool space = c == " ";
    if (space || i + 1 == chars.size()) {
      if (!space) {
        word += c;
        wordWidth += cw;
      }
      // With every character 1 wide and w = 4, "ab cd" first places "ab" (2 < 4); " cd" would
      // reach 5, so its space becomes a line feed.
      if (lineWidth + wordWidth < w) {
        out += word;
        lineWidth += wordWidth;
      } else {
        // A first word without a leading space has nothing to replace, so it stays whole even when
        // wider than w.
        for (char& b : word)
          if (b == ' ') b = '\n';
        out += word;
        lineWidth = wordWidth;
      }
      word.clear();
      wordWidth = 0;
    }
    // A space begins the next word; after the last character this word is dropped.
    word += c;
    wordWidth += cw;
  }
  return out;
}

void TextSize::FitToWidth(float wantedWidth) {
  if (width() <= wantedWidth) return;
  TextMesh& m = mesh();
  std::string fitted;
  size_t start = 0;
  for (;;) {
    // Measure restores m.text after each use, so these positions stay valid until the fitted text
    // is assigned after the loop.
    size_t end = m.text.find('\n', start);
    fitted +=
        WrapLine(m.text.substr(start, end == std::string::npos ? end : end - start), wantedWidth);
    if (end == std::string::npos) break;
    fitted += '\n';
    start = end + 1;
  }
  m.text = fitted;
}
