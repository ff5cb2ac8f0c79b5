/*
 * Gives the math tests GoogleTest predicates that allow small numeric error and print both
 * operands when a check fails, so callers wrap them in EXPECT_TRUE.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/math/math.h"

// Tolerant comparisons with readable failure output.
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
  // Bounds the length of the difference vector, not each component.
  if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}
// Compares by the angle in degrees between the two rotations, so components are not matched one by
// one.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDeg = 0.01f) {
  if (Quaternion::Angle(a, b) <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << " ("
                                       << Quaternion::Angle(a, b) << " deg apart)";
}
// Angles compared on the circle, so 359.9999 matches 0.
inline ::testing::AssertionResult SameAngles(Vector3 a, Vector3 b, float tol = 1e-2f) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(Mathf::DeltaAngle(a[i], b[i])) > tol)
      return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
  return ::testing::AssertionSuccess();
}
