/*
 * A small value type whose componentwise arithmetic is inline and constexpr, while work such as
 * roots, angles and text is only declared here. Arguments are mainly taken by copy and results
 * returned as new vectors; Normalize, Set, the non-static Scale and the compound assignments
 * change the object in place.
 */
#pragma once
// 2D vector. Equality is approximate (squared distance below 1e-10) so values that went through
// float arithmetic still compare equal; use exact component tests where that matters.
#include <string>

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // Returns a reference, so v[1] = 3 writes y; an index other than 0 or 1 throws IndexError.
  float& operator[](int i);
  float operator[](int i) const;

  // Needs no root, so compare it with a squared limit: (3, 4) gives 25.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const;
  Vector2 normalized() const;
  // A vector of length 1e-5 or less becomes zero, not unit length.
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny) { x = nx, y = ny; }
  std::string ToString() const;

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  // t may leave 0..1 to extrapolate: (0, 0) to (10, 0) at 1.5 gives (15, 0).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  void Scale(Vector2 s) { x *= s.x, y *= s.y; }
  /// Unsigned angle in degrees, 0..180.
  static float Angle(Vector2 from, Vector2 to);
  /// Counter-clockwise positive, -180..180.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static Vector2 Min(Vector2 a, Vector2 b);
  static Vector2 Max(Vector2 a, Vector2 b);
  // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  // Pass the same currentVelocity variable on each step of one motion.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);

  constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
  constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// The tolerance is a distance of 1e-5, so equality is not transitive: x values 0, 0.000008 and
// 0.000016 match their neighbours, but the first and last differ. A NaN component compares unequal
// even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
