/*
 * Checks rotations mainly by what they do to known vectors, or by the angle left between two of
 * them, since different components can describe the same turn. Later tests lean on the conventions
 * fixed by the early ones: a positive turn about up takes forward to right, and a product applies
 * its right operand first. Edge cases such as zero axes, opposite vectors and pitch straight up or
 * down have expected results too.
 */
#include <gtest/gtest.h>

#include "platform/core/math/math_test_util.h"

TEST(MathQuaternionTest, RotatesVectorsLikeHandComputedTurns) {
  struct Case {
    Quaternion q;
    Vector3 in, out;
  } cases[] = {
      {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {Quaternion::AngleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
      {Quaternion::AngleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
      {Quaternion::AngleAxis(180, Vector3::up()), Vector3{1, 2, 3}, Vector3{-1, 2, -3}},
      {Quaternion::AngleAxis(120, Vector3{1, 1, 1}), Vector3::right(), Vector3::up()},
      {Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
      {Quaternion::identity(), Vector3{4, 5, 6}, Vector3{4, 5, 6}},
  };
  // The 120 degree turn about {1, 1, 1} cycles the axes, x to y to z, and shows that the axis need
  // not have unit length.
  for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out));
}

TEST(MathQuaternionTest, EulerAppliesZThenXThenY) {
  // Each result tells the orders apart: the wrong order gives a different axis.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down()));
  // Z first turns right into up, then X turns up into forward. With X first, right would stay put
  // and Z would end at up.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()));
  Quaternion q = Quaternion::Euler(30, 40, 50);
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
  EXPECT_TRUE(SameRotation(q, composed));
}

TEST(MathQuaternionTest, ProductAppliesRightOperandFirst) {
  Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
  Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
  // Pitch comes first and takes forward to down, which yaw leaves alone. Swapped, yaw takes
  // forward to right, which pitch leaves alone.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
}

TEST(MathQuaternionTest, EulerAnglesRoundTripInZeroTo360) {
  Vector3 cases[] = {{10, 20, 30},  {350, 45, 270}, {80, 190, 5},  {0, 0, 0},
                     {300, 359, 1}, {45, 180, 180}, {89, 10, 350}, {271, 90, 90}};
  // Each x here lies within 90 degrees of level, so the same triple should come back and not an
  // equivalent one.
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    EXPECT_TRUE(SameAngles(back, e));
    for (int i = 0; i < 3; ++i) {
      // SameAngles ignores whole turns, so the range needs its own check.
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
  }
  EXPECT_TRUE(SameAngles(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}));
  // x beyond 90 comes back as the equivalent triple with x in range.
  Quaternion q = Quaternion::Euler(100, 0, 0);
  // A pitch of 100 passes straight down and faces backwards, which equals 80 down with yaw and
  // roll both 180.
  EXPECT_TRUE(SameAngles(q.eulerAngles(), {80, 180, 180}));
  EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q));
}

TEST(MathQuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
  for (float x : {90.0f, -90.0f}) {
    Quaternion q = Quaternion::Euler(x, 30, 20);
    // At 90 degrees of pitch, Y and Z turn about the same line, so only their combination is
    // fixed: {90, 30, 20} equals {90, 10, 0}. The test therefore compares rotations and not y and
    // z.
    Vector3 e = q.eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, x), 0, 0.1f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f));
  }
}

TEST(MathQuaternionTest, LookRotation) {
  EXPECT_TRUE(
      SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  Vector3 dir = Vector3{1, 2, 3}.normalized();
  Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_TRUE(Near(q * Vector3::forward(), dir));
  // Its right stays level (no roll) for the default up.
  EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5f);
  // Up of right: rolled so the object's up points along world right.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
  EXPECT_TRUE(SameAngles(rolled.eulerAngles(), {0, 0, 270}));
  // Up parallel to forward, and a zero forward.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  // A zero forward gives no direction, and identity is the fallback.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
}

TEST(MathQuaternionTest, FromToRotationIncludingOppositeVectors) {
  struct Case {
    Vector3 from, to;
  } cases[] = {{Vector3::forward(), Vector3::back()},
               {Vector3::up(), Vector3::down()},
               {Vector3::right(), Vector3::left()},
               {{1, 2, 3}, {-2, -4, -6}},
               {{1, 2, 3}, {-3, 0.5f, 2}},
               {Vector3::up(), Vector3::up() * 5}};
  for (const Case& c : cases) {
    // Opposite vectors have a zero cross product, so the half turn needs some other perpendicular
    // axis. Several would do, so the test checks only where from lands and that q has unit length.
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
  }
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                           Quaternion::AngleAxis(90, Vector3::up())));
}

TEST(MathQuaternionTest, SlerpMidpointsAndShortestPath) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
  // Slerp clamps t to 1 and stops at b, while SlerpUnclamped carries on to 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
  EXPECT_TRUE(
      SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::up())));
  // 270 one way is 90 the other: the midpoint is at -45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::up()), 0.5f),
                           Quaternion::AngleAxis(-45, Vector3::up())));
  // Lerp matches the even turn here by symmetry at the midpoint; at a t such as 0.25 it would
  // drift slightly from Slerp.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
  // Nearly equal rotations take the linear branch and stay unit length.
  Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::right());
  Quaternion m = Quaternion::Slerp(a, c, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(m, m), 1, 1e-5f);
}

TEST(MathQuaternionTest, InverseAngleAndRotateTowards) {
  Quaternion q = Quaternion::Euler(12, 34, 56);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), b), 90, 1e-3f);
  // Exactly 0 is required, though rounding may leave the dot product of q with itself just off 1.
  EXPECT_EQ(Quaternion::Angle(q, q), 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), b, 30),
                           Quaternion::AngleAxis(30, Vector3::up())));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), b, 200), b));
}

TEST(MathQuaternionTest, AngleAxisRoundTripAndEquality) {
  Quaternion q = Quaternion::AngleAxis(70, Vector3{0, 3, 4});
  float angle;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3f);
  EXPECT_TRUE(Near(axis, {0, 0.6f, 0.8f}));
  // q and -q are the same rotation.
  EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
  // One degree apart gives a dot product of about 0.99996, yet must count as different.
  EXPECT_TRUE(q != Quaternion::AngleAxis(71, Vector3{0, 3, 4}));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity()));
}
