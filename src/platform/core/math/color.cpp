/*
 * Converts colours between floats, bytes, HSV and hex text, and blends them. Hex text passes
 * through Color32 in both directions, so it carries 8-bit precision. ToByte is the one place where
 * a float channel becomes a byte, by clamping and then rounding.
 */
#include "platform/core/math/color.h"

#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/math/mathf.h"

float& Color::operator[](int i) {
  switch (i) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
  }
  throw IndexError("Invalid Color index(" + std::to_string(i) + ")!");
}
// Shares the checked switch above; the cast is only used to read.
float Color::operator[](int i) const { return const_cast<Color&>(*this)[i]; }

std::string Color::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return buf;
}

Color Color::Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = c.maxColorComponent();
  float mn = Mathf::Min({c.r, c.g, c.b});
  float delta = mx - mn;
  v = mx;
  // Greys and black have no hue, and the divisions below would be by zero.
  if (delta <= 0 || mx <= 0) {
    h = 0;
    s = 0;
    return;
  }
  s = delta / mx;
  float sixths;
  if (c.r == mx)
    sixths = (c.g - c.b) / delta;
  else if (c.g == mx)
    sixths = 2 + (c.b - c.r) / delta;
  else
    sixths = 4 + (c.r - c.g) / delta;
  h = sixths / 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives sixths = -0.5, so h becomes about
  // 0.917.
  if (h < 0) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0) return {v, v, v, 1};
  // The hue wraps, so 1.25 acts as 0.25. Repeat may return its upper bound, which gives sector 6;
  // the % 6 below folds that back to red.
  float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(h6));
  float f = h6 - sector;
  // p is the lowest channel, q falls and t rises across the sector. With h = 0.5, s = v = 1:
  // sector 3, f = 0, p = 0, q = 1, which is cyan.
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::TryParseHex(const std::string& text, Color& c) {
  size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
  size_t n = text.size() - start;
  if (n != 6 && n != 8) return false;
  // Six digits leave alpha at its preset 255, opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[start + 2 * i]), lo = HexDigit(text[start + 2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  // Written only after all digits have passed, so a failed parse leaves the caller's colour alone.
  c = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

Color Color::FromHex(const std::string& text) {
  Color c;
  if (!TryParseHex(text, c)) throw TypeConversionError("Not a hex colour: \"" + text + "\"");
  return c;
}

std::string Color::ToHexRGB(Color c) { return ToHexRGBA(c).substr(0, 6); }

std::string Color::ToHexRGBA(Color c) {
  // The conversion clamps, so channels above 1 print as FF; 0.5 becomes 127.5, rounds to 128 and
  // prints as 80.
  Color32 k = c;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", k.r, k.g, k.b, k.a);
  return buf;
}

namespace {
// Clamping first keeps the cast within the range of a byte.
uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f)); }
}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

uint8_t& Color32::operator[](int i) {
  switch (i) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
  }
  throw IndexError("Invalid Color32 index(" + std::to_string(i) + ")!");
}
uint8_t Color32::operator[](int i) const { return const_cast<Color32&>(*this)[i]; }

std::string Color32::ToString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "RGBA(%d, %d, %d, %d)", r, g, b, a);
  return buf;
}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
  return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  auto mix = [t](uint8_t p, uint8_t q) {
    // The bytes promote to int, so q - p may be negative. Mixing 0 and 255 at 0.5 gives 127.5,
    // which rounds to 128; the clamp below stops a t outside 0..1 from wrapping the byte.
    float v = Mathf::Round(p + (q - p) * t);
    return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
  };
  return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}
