/*
 * Keeps one generator state for the whole program and derives every value from it. NextUInt steps
 * the state, value() and the integer Range turn its 32 bits into a float or an int, and the
 * points, rotation and colours are built from those. As the callers share the state, each draw
 * shifts what later callers get, so repeating a run takes the same seed and the same order of
 * draws.
 */
#include "platform/core/random.h"

#include <cmath>

#include "platform/core/math/mathf.h"

namespace {
constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Spreads a 32-bit seed over the 128 bits of state. Both calls step the same x, and the low half
// of each result comes before the high half; changing that order changes the sequence of each
// seed.
constexpr Random::State Seeded(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  Random::State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                  static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)};
  if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s0 = 1;
  return s;
}

// k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
constexpr uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

// Constant-initialised: valid before any static constructor runs.
constinit Random::State state = Seeded(Random::kDefaultSeed);
}  // namespace

uint32_t Random::NextUInt() {
  uint32_t result = Rotl(state.s1 * 5, 7) * 9;
  // Saved now because s1 changes below, while s2 needs the old value.
  uint32_t t = state.s1 << 9;
  state.s2 ^= state.s0;
  state.s3 ^= state.s1;
  state.s1 ^= state.s2;
  state.s0 ^= state.s3;
  state.s2 ^= t;
  state.s3 = Rotl(state.s3, 11);
  return result;
}

void Random::InitState(uint32_t seed) { state = Seeded(seed); }
Random::State Random::GetState() { return state; }
void Random::SetState(const State& s) {
  state = (s.s0 | s.s1 | s.s2 | s.s3) == 0 ? Seeded(kDefaultSeed) : s;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Subtracted in 64 bits because the span can exceed an int: from the lowest int to the highest
  // it is 4294967295, which still fits 32 unsigned bits.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Multiply-shift with rejection of the short last slice: unbiased for every span.
  uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
  // The high half of m is the result and the low half decides rejection. With span 6 and a draw of
  // 0xC0000000, m is 4.5 * 2^32, so the offset is 4.
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // Unsigned -span is 2^32 - span, so this is 2^32 mod span: 4 for span 6, and lows 0 to 3 are
    // drawn again. It is below span, so the division can wait for the test above.
    uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

float Random::value() {
  // 24 bits over 2^24 - 1 steps: exact in float and reaches both 0 and 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  float t = value();
  // The ends are returned as given, because a + (b - a) may round to something other than b.
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  float r = a + (b - a) * t;
  float lo = Mathf::Min(a, b), hi = Mathf::Max(a, b);
  return Mathf::Clamp(r, lo, hi);
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    // Braces evaluate left to right, so x takes the first draw with every compiler. About 79% of
    // tries land in the circle, so the number of draws per call varies.
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    float sq = p.sqrMagnitude();
    // The lower bound avoids dividing by a length near zero.
    if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Quaternion Random::rotation() {
  // Shoemake's subgroup algorithm.
  float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion::Normalize(
      {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Color Random::ColorHSV() { return ColorHSV(0, 1, 0, 1, 0, 1, 1, 1); }

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
  // Separate statements fix the order of draws. Alpha takes one even when its two limits are
  // equal, so a call advances the generator four times.
  float h = Mathf::Lerp(hueMin, hueMax, value());
  float s = Mathf::Lerp(saturationMin, saturationMax, value());
  float v = Mathf::Lerp(valueMin, valueMax, value());
  Color c = Color::HSVToRGB(h, s, v);
  c.a = Mathf::Lerp(alphaMin, alphaMax, value());
  return c;
}
