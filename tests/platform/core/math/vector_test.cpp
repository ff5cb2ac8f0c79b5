/*
 * Checks vectors of two, three and four components with short inputs whose results can be worked
 * out by hand. The first test matters to the others: == on vectors allows a small error, so
 * EXPECT_EQ on vectors here is already tolerant, while Near gives a looser limit where square
 * roots and trigonometry add up.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/math/math_test_util.h"

TEST(MathVectorTest, EqualityIsApproximate) {
  EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1 + 1e-6f, 2, 3}));
  EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1 + 1e-4f, 2, 3}));
  EXPECT_TRUE((Vector2{0, 0} != Vector2{0, 1e-4f}));
  EXPECT_TRUE((Vector4{1, 1, 1, 1} == Vector4{1, 1, 1, 1 + 1e-6f}));
}

TEST(MathVectorTest, IndexingIsChecked) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(v[2], 3);
  v[1] = 5;
  EXPECT_EQ(v.y, 5);
  EXPECT_THROW(v[3], IndexError);
  EXPECT_THROW(v[-1], IndexError);
  Vector2 w;
  EXPECT_THROW(w[2], IndexError);
  Vector4 q;
  EXPECT_THROW(q[4], IndexError);
}

TEST(MathVectorTest, ConversionsBetweenTwoAndThreeDimensions) {
  Vector3 a = Vector2{1, 2};
  EXPECT_EQ(a.z, 0);
  Vector2 b = Vector3{4, 5, 6};
  EXPECT_EQ(b.x, 4);
  EXPECT_EQ(b.y, 5);
  // W becomes 0, so a matrix multiplied by c would turn and scale it but not move it.
  Vector4 c = Vector3{1, 2, 3};
  EXPECT_EQ(c.w, 0);
  Vector3 d = Vector4{1, 2, 3, 4};
  EXPECT_EQ(d.z, 3);
}

TEST(MathVectorTest, LengthsAndNormalizing) {
  EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).magnitude(), 5);
  EXPECT_TRUE(Near((Vector3{0, 0, 9}).normalized(), Vector3::forward()));
  // Too short to have a direction.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  Vector2 v{0, -3};
  v.Normalize();
  EXPECT_EQ(v, Vector2::down());
  // Only shortens: length 10 is cut to 2, while length 1 below is left alone.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 10, 0}, 2), (Vector3{0, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), (Vector3{0, 1, 0}));
}

TEST(MathVectorTest, CrossFollowsLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(MathVectorTest, AnglesUnsignedAndSigned) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
  // Turning forward to right about up is clockwise seen from above: positive.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90);
  // In 2D, counter-clockwise is positive, the reverse of the 3D turn about up seen from above.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
  EXPECT_FLOAT_EQ(Vector2::Angle({1, 1}, {1, 0}), 45);
}

TEST(MathVectorTest, MoveTowardsStopsAtTarget) {
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), (Vector3{0, 0, 3}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), (Vector3{0, 0, 10}));
  EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 5), (Vector2{1, 1}));
}

TEST(MathVectorTest, ProjectionsAndReflection) {
  Vector3 v{2, 3, 4};
  // The axis need not be unit length: 15 / 25 of {0, 5, 0} is {0, 3, 0}.
  EXPECT_EQ(Vector3::Project(v, {0, 5, 0}), (Vector3{0, 3, 0}));
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), (Vector3{2, 0, 4}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
  EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), (Vector2{1, 1}));
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

TEST(MathVectorTest, LerpClampsScaleIsComponentwise) {
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), (Vector3{10, 0, 0}));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), (Vector3{20, 0, 0}));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
  EXPECT_EQ(Vector2::Min({1, 5}, {3, 2}), (Vector2{1, 2}));
  EXPECT_EQ(Vector3::Max({1, 5, 0}, {3, 2, -1}), (Vector3{3, 5, 0}));
}

TEST(MathVectorTest, SlerpTurnsDirectionAndBlendsLength) {
  Vector3 mid = Vector3::Slerp(Vector3::right() * 2, Vector3::forward() * 4, 0.5f);
  // Length goes halfway from 2 to 4, giving 3, and a 45 degree direction splits it into two equal
  // parts of about 2.12.
  float s = std::sqrt(0.5f) * 3;
  EXPECT_TRUE(Near(mid, {s, 0, s}));
  // Opposite directions still go round, keeping the length.
  Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  // The plane of the half turn is not fixed by the inputs, so only length and x are checked.
  EXPECT_NEAR(half.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(half.x, 0, 1e-5f);
}

TEST(MathVectorTest, RotateTowardsLimitsAngleAndLength) {
  float s = std::sqrt(0.5f);
  // Angles are in radians: half of the 90 degree gap is allowed, and a length change of 0 keeps
  // the length at 1.
  EXPECT_TRUE(
      Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, Mathf::PI / 4, 0),
           {s, 0, s}));
  // 10 radians more than covers the turn, but length may grow by just 1, from 1 to 2 out of 3.
  EXPECT_TRUE(
      Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, 10, 1), {2, 0, 0}));
}

TEST(MathVectorTest, SmoothDampReachesTarget) {
  Vector3 p, vel;
  // vel carries the speed between steps and must not be reset. 500 steps make 10 s, fifty times
  // the smoothing time.
  for (int i = 0; i < 500; ++i) p = Vector3::SmoothDamp(p, {1, 2, 3}, vel, 0.2f, 100, 0.02f);
  EXPECT_TRUE(Near(p, {1, 2, 3}, 1e-3f));
}
