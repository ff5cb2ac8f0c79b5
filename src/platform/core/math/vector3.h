/*
 * Three-float value type whose basic arithmetic is inline and usable in constant expressions.
 * Static functions and free operators take their vectors by value and return a new result, while
 * Normalize(), Set, the member Scale and the compound operators change the object they are called
 * on. Static Magnitude, SqrMagnitude and Normalize(v) only forward to the members, so both
 * spellings agree. Equality is built from operator- and sqrMagnitude, so its tolerance applies to
 * the distance between two vectors, not to each component.
 */
#pragma once
// 3D vector, left-handed: x right, y up, z forward. Equality is approximate like Vector2's.
#include <string>

#include "platform/core/math/vector2.h"

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // z keeps its member default of 0, the same result as converting from a Vector2.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // Both conversions live here so vector2.h needs nothing from this header.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
  // Implicit, so a Vector3 passed where a Vector2 is expected compiles without a cast and loses z:
  // (1, 2, 3) becomes (1, 2).
  constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float& operator[](int i);
  float operator[](int i) const;

  // Skips the square root, so compare it with a squared limit: (3, 4, 0) gives 25 for a length of
  // 5.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }
  void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
  std::string ToString() const;

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Operand order sets the sign: right x up gives z = 1 * 1 - 0 * 0 = 1, which is forward, and up
  // x right gives back. Parallel inputs give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  static float Magnitude(Vector3 v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // t may leave 0..1 and then extrapolates: from x = 0 to x = 10, t = 1.5 gives 15 and t = -0.5
  // gives -5.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  void Scale(Vector3 s) { x *= s.x, y *= s.y, z *= s.z; }
  /// Unsigned angle in degrees, 0..180.
  static float Angle(Vector3 from, Vector3 to);
  /// Angle in degrees, positive when from -> to turns clockwise looking along axis.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  /// Interpolates direction along the arc and length linearly (t clamped to 0..1).
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  /// Uses the current frame's Time::deltaTime.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime);

  // The commas run left to right and the expression yields *this. The operand is a copy, so v -= v
  // still subtracts the original components.
  constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
  constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
  constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// The limit is on the squared distance, so vectors closer than about 1e-5 are equal: an x
// difference of 0.000005 squares to 2.5e-11 and passes, 0.00002 squares to 4e-10 and fails. This
// is not transitive, and a NaN component makes a vector unequal even to itself.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
