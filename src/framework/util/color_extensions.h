#pragma once
// Colours: copies with one channel replaced, lightening, inversion, HSL conversion and a
// high-contrast partner colour. Channels are floats in [0, 1].
#include <vector>

#include "framework/util/index_checks.h"
#include "platform/core/math/color.h"

class Texture2D;

struct ColorExtensions : IndexChecks {
  static Color WithR(Color c, float v) { return c.r = v, c; }
  static Color WithG(Color c, float v) { return c.g = v, c; }
  static Color WithB(Color c, float v) { return c.b = v, c; }
  static Color WithA(Color c, float v) { return c.a = v, c; }

  /// `power` times, r, g and b move half-way to 1; alpha unchanged.
  static Color Desaturated(Color c, int power = 1);
  /// Every channel, alpha included, within 0.01.
  static bool Approximately(Color c, Color o);
  static std::vector<float> AsFloatArray(Color c) { return {c.r, c.g, c.b, c.a}; }
  /// Alpha from f[3] only when f has exactly four elements, else 1. Fewer than three throws.
  static Color AsColor(const std::vector<float>& f);
  static Color Inverse(Color c) { return {1 - c.r, 1 - c.g, 1 - c.b, c.a}; }
  /// A new texture (engine-owned) of the same size with every pixel inverted.
  static Texture2D* Inverse(const Texture2D* t);
  /// Hue, saturation and lightness, each in [0, 1].
  static void GetHSL(Color rgb, float& h, float& s, float& l);
  /// Alpha 1; h outside [0, 1) gives grey.
  static Color ColorFromHSL(float h, float s, float l);
  /// Hue and lightness turned half-way round; alpha becomes 1.
  static Color HighContrast(Color c);
  static Color32 HighContrast(Color32 c);
};
