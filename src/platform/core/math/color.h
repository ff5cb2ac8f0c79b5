/*
 * Holds the two colour value types and their inline arithmetic. Color computes in floats and does
 * not clamp, so sums and extrapolated blends may leave 0..1; the limit is applied when a value is
 * converted to Color32. Both conversions between the types are implicit, so either can be passed
 * where the other is expected, at the cost of rounding on the way to bytes. Equality is
 * approximate for Color and exact for Color32.
 */
#pragma once
// RGBA colour as four floats 0..1; Color32 is the 8-bit form (/255 one way, rounding back).
#include <cstdint>
#include <string>

#include "platform/core/math/vector4.h"

struct Color {
  // A default Color is opaque black, whereas a default Color32 is fully transparent.
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Maps x, y, z, w to r, g, b, a. It is explicit, as is the way back, so a vector does not
  // silently turn into a colour.
  explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // The engine's yellow is a warm one, not (1, 1, 0).
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  float& operator[](int i);
  float operator[](int i) const;

  /// Perceived brightness (Rec. 601 weights).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out: this is the HSV value v that RGBToHSV returns.
  constexpr float maxColorComponent() const {
    float m = r > g ? r : g;
    return m > b ? m : b;
  }
  std::string ToString() const;

  static Color Lerp(Color x, Color y, float t);
  // A t outside 0..1 extrapolates: from 0 to 1 at t = 1.5 gives 1.5. Lerp clamps t and then calls
  // this.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  /// h, s, v in 0..1.
  static void RGBToHSV(Color c, float& h, float& s, float& v);
  // The result has alpha 1, so a caller that goes through HSV must carry alpha over itself.
  static Color HSVToRGB(float h, float s, float v);
  /// "#RRGGBB" or "#RRGGBBAA" (the "#" is optional); false and c unchanged when malformed.
  static bool TryParseHex(const std::string& text, Color& c);
  /// Throws TypeConversionError when malformed.
  static Color FromHex(const std::string& text);
  /// "RRGGBB" / "RRGGBBAA" upper-case hex.
  static std::string ToHexRGB(Color c);
  static std::string ToHexRGBA(Color c);

  // Alpha takes part in the arithmetic here and below: red() + green() has alpha 2.
  constexpr Color& operator+=(Color o) { return r += o.r, g += o.g, b += o.b, a += o.a, *this; }
  constexpr Color& operator-=(Color o) { return r -= o.r, g -= o.g, b -= o.b, a -= o.a, *this; }
  constexpr Color& operator*=(float s) { return r *= s, g *= s, b *= s, a *= s, *this; }
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel by channel, as for a tint: white leaves the other colour unchanged and black() clears r,
// g and b but keeps its alpha.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
/// Approximate, like the vectors (squared difference below 1e-10).
constexpr bool operator==(Color x, Color y) {
  // One 8-bit step, about 0.0039, squares to about 1.5e-5 and counts as different; a gap of 1e-6
  // in one channel does not. Such equality is not transitive, so it does not suit hashing or
  // ordered keys.
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel clamped to 0..1, times 255, rounded.
  Color32(Color c);
  // Going to floats and back returns the same bytes, because the error of the division is far
  // below half a step.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  uint8_t& operator[](int i);
  uint8_t operator[](int i) const;
  std::string ToString() const;

  static Color32 Lerp(Color32 x, Color32 y, float t);
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);
};

constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
