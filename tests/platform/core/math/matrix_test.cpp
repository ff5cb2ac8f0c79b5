/*
 * Checks 4x4 matrices for storage order, inverses, composition and projections. Expected values
 * often come from another route to the same answer, such as applying scale, rotation and
 * translation by hand or multiplying a matrix by its inverse. Matrix products are compared element
 * by element within a tolerance, because they carry float error.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/math/math_test_util.h"

namespace {
::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tol)
      return ::testing::AssertionFailure() << "element " << i << ":\n"
                                           << a.ToString() << "vs\n"
                                           << b.ToString();
  return ::testing::AssertionSuccess();
}
}  // namespace

TEST(MathMatrixTest, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // An element sits at row + 4 * column, so row 0, column 3 is m[12] and the translation fills 12
  // to 14.
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  t.SetColumn(0, {5, 6, 7, 8});
  EXPECT_EQ(t(2, 0), 7);
  EXPECT_EQ(t.transpose()(0, 2), 7);
  EXPECT_THROW(t.Get(4, 0), IndexError);
  EXPECT_THROW(t[16], IndexError);
}

TEST(MathMatrixTest, InverseTimesMatrixIsIdentity) {
  Matrix4x4 cases[] = {
      Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3}),
      Matrix4x4::TRS({100, 0, -50}, Quaternion::Euler(80, 190, 5), {1, 1, 1}),
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100),
  };
  // Both orders are tried. The perspective matrix has a last row other than 0, 0, 0, 1, so an
  // inverse written only for position, rotation and scale would fail on it.
  for (const Matrix4x4& m : cases) {
    EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity()));
    EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity()));
  }
  // Singular: all zero, like the engine.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(MathMatrixTest, TrsMatchesTransformComposition) {
  Vector3 p{1, 2, 3}, s{2, 3, 4};
  Quaternion r = Quaternion::Euler(15, 60, -20);
  Matrix4x4 m = Matrix4x4::TRS(p, r, s);
  Vector3 local{0.5f, -1, 2};
  // Scale, then rotate, then move.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(local), p + r * Vector3::Scale(s, local)));
  EXPECT_TRUE(Near(m.MultiplyPoint(local), p + r * Vector3::Scale(s, local)));
  // Directions ignore the translation, so p is missing here.
  EXPECT_TRUE(Near(m.MultiplyVector(local), r * Vector3::Scale(s, local)));
  EXPECT_TRUE(Near(m.lossyScale(), s));
  EXPECT_TRUE(SameRotation(m.rotation(), r));
  EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate(p) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));

  // A child under a uniformly scaled parent: world = parent * child.
  Vector3 cp{0, 1, -2};
  Quaternion cr = Quaternion::Euler(0, 45, 10);
  Matrix4x4 parent = Matrix4x4::TRS(p, r, {2, 2, 2});
  Matrix4x4 child = Matrix4x4::TRS(cp, cr, {1, 3, 1});
  // The child's offset is scaled by 2 and turned by r before p is added. The parent scale has to
  // be uniform: an uneven one could shear the rotated child, which no single TRS can express.
  Matrix4x4 world = Matrix4x4::TRS(p + r * (cp * 2), r * cr, {2, 6, 2});
  EXPECT_TRUE(NearMatrix(parent * child, world));
}

TEST(MathMatrixTest, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::identity();
  m(3, 3) = 2;
  // W comes out as 2 and divides the point; MultiplyPoint3x4 skips that division.
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}));
  EXPECT_EQ(m * Vector4(1, 1, 1, 1), (Vector4{1, 1, 1, 2}));
}

TEST(MathMatrixTest, PerspectiveMapsFrustumToClipCube) {
  float n = 0.5f, f = 100;
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, n, f);
  // The camera looks along -z, so the near plane is at z = -n and maps to -1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -n}).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -f}).z, 1, 1e-4f);
  // 90 degrees vertically: at distance d the top edge is at y = d; x spans twice that.
  EXPECT_TRUE(Near(p.MultiplyPoint({20, 10, -10}), {1, 1, p.MultiplyPoint({0, 0, -10}).z}));
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, -11}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, -1}), {-1, -1, -1}));
}

TEST(MathMatrixTest, LookAtPlacesAndAimsAnObject) {
  Matrix4x4 m = Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, Vector3::up());
  // This places an object rather than building a view matrix: one unit ahead of z = -10 is z = -9.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward()), {0, 0, -9}));
  EXPECT_FLOAT_EQ(m.determinant(), 1);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}
