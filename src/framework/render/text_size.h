#pragma once
// TextSize: measures a 3D text mesh character by character, as wide as the mesh's rendered
// bounds are while it shows that character alone, and wraps its text to a width in world
// units. Widths are cached per character for the life of the TextSize; the mesh must outlive
// it (it throws NullReferenceError once the mesh is gone).
#include <map>
#include <string>

#include "platform/core/object.h"

class Renderer;
class TextMesh;

class TextSize {
 public:
  /// Throws NullReferenceError without a mesh. Measures the space (GetSpace).
  explicit TextSize(TextMesh* tm);

  Ref<TextMesh> textMesh;
  Ref<Renderer> renderer;
  /// Character (its UTF-8 bytes) to its width in world units.
  std::map<std::string, float> dict;

  /// GetTextWidth of the mesh's current text.
  float width();
  /// Height of the mesh's rendered bounds.
  float height();
  /// Sum of the widths of the characters of `s`, line feeds counting 0 (lines laid end to end).
  float GetTextWidth(const std::string& s);
  /// When the text is wider than `wantedWidth`, wraps each of its lines to that width.
  void FitToWidth(float wantedWidth);
  /// Breaks `s` before each word that would take its line to `w` or more (a word starts with
  /// the space before it, which becomes the line feed). `s` unchanged for w <= 0 or empty `s`;
  /// a trailing space is dropped.
  std::string WrapLine(const std::string& s, float w);
  /// Measures "a" and "a a" and caches the space as their difference less two "a"s.
  void GetSpace();

 private:
  float CharWidth(const std::string& c);
  float Measure(const std::string& s);
  TextMesh& mesh();
};
