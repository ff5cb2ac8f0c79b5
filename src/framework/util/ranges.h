#pragma once
// Plain pairs of bounds that scene data fills in.

struct IntRange {
  int min = 0;
  int max = 0;
};

struct FloatRange {
  float min = 0;
  float max = 0;

  constexpr FloatRange() = default;
  constexpr FloatRange(float i, float a) : min(i), max(a) {}
};
