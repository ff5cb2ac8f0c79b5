#pragma once
// Axis-aligned box given by centre and half-size (extents).
#include <string>

#include "platform/core/math/vector3.h"

struct Bounds {
  Vector3 center, extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMin(Vector3 v) { SetMinMax(v, max()); }
  void SetMax(Vector3 v) { SetMinMax(min(), v); }
  constexpr void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }

  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& b);
  /// Grows the size (not the extents) by amount on every axis.
  void Expand(float amount);
  void Expand(Vector3 amount);
  /// Inclusive of the faces.
  bool Contains(Vector3 point) const;
  /// Touching boxes intersect.
  bool Intersects(const Bounds& b) const;
  /// The point itself when inside.
  Vector3 ClosestPoint(Vector3 point) const;
  float SqrDistance(Vector3 point) const;
  /// Slab test; distance is 0 when the origin is inside.
  bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
  bool IntersectRay(Vector3 origin, Vector3 direction) const {
    float d;
    return IntersectRay(origin, direction, d);
  }
  std::string ToString() const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
