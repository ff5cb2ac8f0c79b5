#pragma once
// A half-line in world space, and what a ray cast reports about the first thing it meets.
#include "platform/core/math/vector3.h"

class Collider;
class Rigidbody;
class Transform;

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};  ///< unit length when made by the engine

  Ray() = default;
  /// Normalises `dir`.
  Ray(const Vector3& o, const Vector3& dir) : origin(o), direction(dir.normalized()) {}

  /// The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;    ///< valid during the frame of the cast
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or nullptr
  Transform* transform = nullptr;  ///< the collider's transform
};
