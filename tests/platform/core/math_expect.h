#pragma once
// Component-wise comparisons of vectors and rotations for tests, with the failing part named.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

inline void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Same rotation: both turn the forward and up axes alike.
inline void ExpectSameRotation(Quaternion a, Quaternion b, float tol,
                               const std::string& what = "") {
  ExpectNear(a * Vector3::forward(), b * Vector3::forward(), tol, what + " forward");
  ExpectNear(a * Vector3::up(), b * Vector3::up(), tol, what + " up");
}
