// Small software rasteriser for the generated art: signed-distance shapes, coverage
// super-sampling at edges, and exact key-coloured regions for team recolouring.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline V2 Lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
inline float Lerpf(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Unit vector for an angle in degrees: 0 points down, positive turns toward +x.
V2 Dir(float degrees);

// Which recolour channel a pixel belongs to; None is drawn as it stands.
enum class Key : uint8_t { None = 0, Primary = 1, Secondary = 2, Skin = 3 };

// Exact key colour for shade k (skin uses an even k so that k/2 is exact).
void KeyColour(Key key, int k, uint8_t out[3]);
// Classifies an 8-bit colour by key family as the game recolours it; None for ordinary colours.
Key ClassifyKey(uint8_t r, uint8_t g, uint8_t b);

// What a shape is filled with: a plain colour with opacity, or a key channel at shade k.
// A linear light ramp (factor = 1 + dot(p - origin, ramp)) gives shapes some volume.
struct Ink {
  Key key = Key::None;
  float r = 0, g = 0, b = 0, a = 1;  // 0..255 for colour; shade in r for key inks
  V2 origin{};
  V2 ramp{};
};
Ink Plain(int r, int g, int b, float a = 1.0f);
Ink KeyInk(Key key, int k);
Ink Shaded(Ink ink, V2 origin, V2 ramp);

struct Box {
  float x0, y0, x1, y1;
};

using Sdf = std::function<float(V2)>;

// Pixel canvas with y up (row 0 of the PNG is the top, y = h - 1 at the top in drawing space).
class Canvas {
 public:
  Canvas(int w, int h);
  int Width() const { return w_; }
  int Height() const { return h_; }

  // Fills the region where sdf < 0 (sdf in pixels) within box.
  void Fill(const Box& box, const Sdf& sdf, const Ink& ink);
  void Circle(V2 c, float r, const Ink& ink);
  void Ellipse(V2 c, float rx, float ry, const Ink& ink, float angleDeg = 0);
  void Capsule(V2 a, V2 b, float ra, float rb, const Ink& ink);
  void Polygon(const std::vector<V2>& pts, const Ink& ink, float round = 0);
  void RoundRect(float x0, float y0, float x1, float y1, float radius, const Ink& ink);
  // Per-pixel colour function (for backgrounds): samples n x n per pixel, plain only.
  void Shade(const std::function<void(float x, float y, float rgb[3])>& fn, int n);

  // Dark silhouette outline of radius r behind everything drawn so far.
  void Outline(float r, int cr, int cg, int cb);
  // Copies src into this canvas at (dx, dy) pixels from the bottom-left, replacing.
  void Blit(const Canvas& src, int dx, int dy);
  void FlipX();

  // Final 8-bit RGBA, rows top to bottom; ordinary colours that happen to fall in a key
  // family are nudged out of it so that only key regions recolour.
  std::vector<uint8_t> ToRgba8() const;

 private:
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied for plain; exact colour for keys
    Key key = Key::None;
  };
  void Put(int x, int y, float cov, const Ink& ink);
  Px& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Px& At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

  int w_, h_;
  std::vector<Px> px_;
};

// Signed distances in pixels.
float SdCircle(V2 p, V2 c, float r);
float SdCapsule(V2 p, V2 a, V2 b, float ra, float rb);
float SdPolygon(V2 p, const std::vector<V2>& pts);
float SdRoundRect(V2 p, float x0, float y0, float x1, float y1, float radius);

// PNG bytes of 8-bit RGBA rows (top to bottom).
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace artgen
