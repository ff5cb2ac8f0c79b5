/*
 * Adjusts and compares colours, inverts textures and converts between RGB and HSL. Both
 * conversions treat hue as a fraction of one turn split into six sectors. HighContrast chains
 * them: it moves hue and lightness by half, wraps each back below 1, and so hands ColorFromHSL a
 * hue it accepts.
 */
#include "framework/util/color_extensions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/render/texture.h"

Color ColorExtensions::Desaturated(Color c, int power) {
  // Each pass halves the distance to 1: with power 2, a channel at 0 becomes 0.5, then 0.75. A
  // power of 0 or less returns c unchanged.
  for (int i = 0; i < power; ++i) {
    c.r += (1 - c.r) * 0.5f;
    c.g += (1 - c.g) * 0.5f;
    c.b += (1 - c.b) * 0.5f;
  }
  return c;
}

bool ColorExtensions::Approximately(Color c, Color o) {
  return std::abs(c.r - o.r) < 0.01f && std::abs(c.g - o.g) < 0.01f &&
         std::abs(c.b - o.b) < 0.01f && std::abs(c.a - o.a) < 0.01f;
}

Color ColorExtensions::AsColor(const std::vector<float>& f) {
  // Index 2 being valid implies that 0 and 1 are too, so one check covers all three reads.
  CheckIndex(2, f.size());
  return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

Texture2D* ColorExtensions::Inverse(const Texture2D* t) {
  if (!t) throw NullReferenceError("Inverse of a null texture");
  Texture2D* out = Texture2D::Create(t->width(), t->height());
  std::vector<Color32> pixels = t->GetPixels32();
  // 255 - v is exactly 1 - v/255 converted back.
  for (Color32& p : pixels) {
    p.r = static_cast<uint8_t>(255 - p.r);
    p.g = static_cast<uint8_t>(255 - p.g);
    p.b = static_cast<uint8_t>(255 - p.b);
  }
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

void ColorExtensions::GetHSL(Color rgb, float& h, float& s, float& l) {
  float r = rgb.r, g = rgb.g, b = rgb.b;
  float max = std::max({r, g, b});
  float min = std::min({r, g, b});
  h = s = 0;
  l = (max + min) / 2;
  if (l <= 0) return;
  float delta = max - min;
  // Greys have no spread between channels: they keep hue and saturation 0, and the divisions by
  // delta are never reached.
  if (!(delta > 0)) return;
  s = l <= 0.5f ? delta / (max + min) : delta / (2 - max - min);
  float r2 = (max - r) / delta, g2 = (max - g) / delta, b2 = (max - b) / delta;
  float sixths;
  if (r == max)
    sixths = g == min ? 5 + b2 : 1 - g2;
  else if (g == max)
    sixths = b == min ? 1 + r2 : 3 - b2;
  else
    sixths = r == min ? 3 + g2 : 5 - r2;
  h = sixths / 6;
}

Color ColorExtensions::ColorFromHSL(float h, float s, float l) {
  float v = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  if (v <= 0) return {l, l, l, 1};
  // Refused before the sector is taken: truncation towards zero would put a hue just below 0 in
  // sector 0 with a negative fraction, and a huge hue does not fit an int.
  if (!(h >= 0 && h < 1)) return {l, l, l, 1};
  float m = 2 * l - v;
  float six = 6 * h;
  int sector = static_cast<int>(six);
  float f = six - static_cast<float>(sector);
  // v is the largest channel and m the smallest; the early return for v <= 0 keeps this division
  // defined. For h 0.25, s 1, l 0.5: v is 1, m is 0, the sector is 1 and f is 0.5, giving (0.5, 1,
  // 0).
  float step = v * ((v - m) / v) * f;
  float up = m + step, down = v - step;
  switch (sector) {
    case 0: return {v, up, m, 1};
    case 1: return {down, v, m, 1};
    case 2: return {m, v, up, 1};
    case 3: return {m, down, v, 1};
    case 4: return {up, m, v, 1};
    case 5: return {v, m, down, 1};
    default: return {l, l, l, 1};
  }
}

Color ColorExtensions::HighContrast(Color c) {
  float h, s, l;
  GetHSL(c, h, s, l);
  // Pure red has hue 1 and lightness 0.5; these wrap to 0.5 and 0, so its partner is black.
  h += 0.5f;
  if (h >= 1) h -= 1;
  l += 0.5f;
  if (l >= 1) l -= 1;
  return ColorFromHSL(h, s, l);
}

Color32 ColorExtensions::HighContrast(Color32 c) { return Color32(HighContrast(Color(c))); }
