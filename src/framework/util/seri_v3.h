#pragma once
// SeriV3: a 3-vector of floats that serialises itself as the entries "x", "y", "z", for use
// inside stored records (Vector3 itself is not serialisable).
#include <string>

#include "platform/core/math/vector3.h"

class SeriV3 {
 public:
  Vector3 v3;

  SeriV3() = default;
  explicit SeriV3(const Vector3& v) : v3(v) {}
  SeriV3(float x, float y, float z) : v3(x, y, z) {}

  float x() const { return v3.x; }
  float y() const { return v3.y; }
  float z() const { return v3.z; }
  void x(float value) { v3 = Vector3(value, v3.y, v3.z); }
  void y(float value) { v3 = Vector3(v3.x, value, v3.z); }
  void z(float value) { v3 = Vector3(v3.x, v3.y, value); }

  operator Vector3() const { return v3; }
  Vector3 operator*(float f) const { return Vector3(v3.x * f, v3.y * f, v3.z * f); }

  /// "[x=1, y=2, z=3]", each component in the default float text form.
  std::string ToString() const;
};
