#pragma once
// Vectors, rectangles and scalars: copies with one component replaced, component-wise helpers,
// distances to lines, vector texts, range tests and the visible size of a camera.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math/bounds.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"

class Camera;

struct VectorExtensions {
  using MultiopComponent = std::function<float(const std::vector<float>&)>;

  // --- Copies with one component replaced --------------------------------------------------

  static Vector3 WithX(Vector3 v, float x) { return v.x = x, v; }
  static Vector3 WithY(Vector3 v, float y) { return v.y = y, v; }
  static Vector3 WithZ(Vector3 v, float z) { return v.z = z, v; }
  static Vector2 WithX(Vector2 v, float x) { return v.x = x, v; }
  static Vector2 WithY(Vector2 v, float y) { return v.y = y, v; }
  /// The size stays, so the far edge moves.
  static Rect WithX(Rect r, float x) { return r.x = x, r; }
  static Rect WithY(Rect r, float y) { return r.y = y, r; }
  static Rect WithWidth(Rect r, float w) { return r.width = w, r; }
  static Rect WithHeight(Rect r, float h) { return r.height = h, r; }

  // --- Vectors -----------------------------------------------------------------------------

  static Vector3 Scaled(Vector3 v, Vector3 by) { return Vector3::Scale(v, by); }
  static Vector2 Scaled(Vector2 v, Vector2 by) { return Vector2::Scale(v, by); }
  /// v rotated by the rotation of the Euler angles (degrees).
  static Vector3 Rotate(Vector3 v, Vector3 euler);
  static Vector3 SwapXY(Vector3 v) { return {v.y, v.x, v.z}; }
  static Vector3 SwapYZ(Vector3 v) { return {v.x, v.z, v.y}; }
  static Vector3 SwapXZ(Vector3 v) { return {v.z, v.y, v.x}; }
  static Vector2 SwapXY(Vector2 v) { return {v.y, v.x}; }
  /// The largest-magnitude component alone; ties go to the later axis.
  static Vector3 MostSignificantAxis(Vector3 inp);
  /// Each component random in [-c, c], bounds included.
  static Vector3 RandomEach(Vector3 v3);
  static Vector3 RandomInteriorPoint(const Bounds& b);
  /// (perComponent(every x), perComponent(every y), perComponent(every z)).
  static Vector3 Multiop(const MultiopComponent& perComponent, const std::vector<Vector3>& input);
  /// Distance from p to the infinite line through a and b; t is not clamped.
  static float DistanceToLine(Vector3 p, Vector3 a, Vector3 b, float& t, Vector3& closestPoint);
  static float DistanceToLinePrecalc(Vector3 p, Vector3 a, Vector3 a2b, float& t,
                                     Vector3& closestPoint);
  /// "x, y, z" in the default float text form.
  static std::string ToDetailString(Vector3 v);
  /// "name=(x, y, z)" with `decimals` fixed digits; no "name=" for an empty name.
  static std::string ToPrettyString(Vector3 v, const std::string& name = "", int decimals = 2);

  // --- Scalars -----------------------------------------------------------------------------

  static float Squared(float a) { return a * a; }
  static int Squared(int a) { return a * a; }
  static bool Near(float t, float target, float range) { return std::abs(t - target) <= range; }
  static bool BetweenExclusive(int t, int a, int b) {
    return std::min(a, b) < t && t < std::max(a, b);
  }
  static bool BetweenExclusive(float t, float a, float b) {
    return std::min(a, b) < t && t < std::max(a, b);
  }
  static bool BetweenInclusive(int t, int a, int b) {
    return std::min(a, b) <= t && t <= std::max(a, b);
  }
  /// Each bound also counts as reached when t is approximately equal to it.
  static bool BetweenInclusive(float t, float a, float b);
  /// Visible height in world units of an orthographic camera; 0 otherwise.
  static float UnitHeight(const Camera* camera, float z = 0);
  /// Visible width in world units of an orthographic camera; 0 otherwise.
  static float UnitWidth(const Camera* camera, float z = 0);
};
