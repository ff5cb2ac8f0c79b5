#pragma once
// Scalar helpers in the engine's conventions: degrees, float precision, halves round to even.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  /// Smallest positive (denormal) float.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Abs(double v) { return std::fabs(static_cast<float>(v)); }

  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static float Min(std::initializer_list<float> values);
  static int Min(std::initializer_list<int> values);
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  static float Max(std::initializer_list<float> values);
  static int Max(std::initializer_list<int> values);

  static constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : v > hi ? hi : v;
  }
  static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  static constexpr float Clamp01(float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; }

  template <class T>
  static constexpr bool Exact = std::is_same_v<T, float> || std::is_same_v<T, int>;
  // Mixed argument types (Clamp(x, 0, 1) with a float x) would otherwise be ambiguous: integers
  // only stay integers, anything else is done in float.
  template <class A, class B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           !(std::is_same_v<A, B> && Exact<A>)) static constexpr auto Min(A a, B b) {
    if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
      return Min(static_cast<int>(a), static_cast<int>(b));
    else
      return Min(static_cast<float>(a), static_cast<float>(b));
  }
  template <class A, class B>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B> &&
           !(std::is_same_v<A, B> && Exact<A>)) static constexpr auto Max(A a, B b) {
    if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
      return Max(static_cast<int>(a), static_cast<int>(b));
    else
      return Max(static_cast<float>(a), static_cast<float>(b));
  }
  template <class A, class B, class C>
  requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>&& std::is_arithmetic_v<C> &&
           !(std::is_same_v<A, B> && std::is_same_v<B, C> &&
             Exact<A>)) static constexpr auto Clamp(A v, B lo, C hi) {
    if constexpr (std::is_integral_v<A> && std::is_integral_v<B> && std::is_integral_v<C>)
      return Clamp(static_cast<int>(v), static_cast<int>(lo), static_cast<int>(hi));
    else
      return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
  }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  /// Lerp along the shorter way round the circle.
  static float LerpAngle(float a, float b, float t);
  /// Never overshoots target; a negative maxDelta moves away.
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  /// Shortest difference between two angles, in (-180, 180].
  static float DeltaAngle(float current, float target);
  /// t - floor(t / length) * length, kept inside [0, length].
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float SmoothStep(float from, float to, float t);
  /// Critically damped spring towards target.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  /// Uses the current frame's Time::deltaTime.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed = Infinity);

  /// 1 for zero and positive values.
  static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float p) { return std::exp(p); }
  static float Log(float f) { return std::log(f); }
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }
  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
  static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
  /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  /// Inline: sprite and layout code rounds in tight loops. Adding and taking away 2^23 leaves
  /// the nearest integer, ties to even; past 2^23 every float is already whole. Zero keeps its
  /// sign, and a negative value that rounds to zero gives +0.
  static float Round(float f) {
    float a = std::fabs(f);
    if (!(a < 8388608.0f) || a == 0.0f) return f;  // NaN, infinities, whole numbers, zeros
    float r = (a + 8388608.0f) - 8388608.0f;
    return f < 0.0f && r != 0.0f ? -r : r;
  }
  static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
  /// |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
  static bool Approximately(float a, float b);

  static constexpr bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
  /// Smallest power of two >= v (0 for v <= 0).
  static int NextPowerOfTwo(int v);
  /// Nearest power of two; the larger one on a tie.
  static int ClosestPowerOfTwo(int v);
};
