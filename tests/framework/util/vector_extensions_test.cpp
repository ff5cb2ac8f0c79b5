/*
 * Checks the vector, rectangle, scalar and camera helpers against results worked out by hand.
 * Exact equality is used where the arithmetic is exact, and a float tolerance where a rotation or
 * a division may round. Cases with ties, swapped bounds or points past a segment's end sit in
 * tables, and the loop over a table prints the row's input when a check fails. Random points have
 * no fixed result, so many draws are tested against their bounds.
 */
#include "framework/util/vector_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "util_test_support.h"

namespace {

using U = VectorExtensions;

class VectorExtensionsTest : public UtilTest {};

TEST_F(VectorExtensionsTest, CopiesReplaceOneComponent) {
  EXPECT_EQ(U::WithX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
  EXPECT_EQ(U::WithY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
  EXPECT_EQ(U::WithZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
  EXPECT_EQ(U::WithX(Vector2(1, 2), 9), Vector2(9, 2));
  EXPECT_EQ(U::WithY(Vector2(1, 2), 9), Vector2(1, 9));
  Rect r(1, 2, 10, 20);
  Rect moved = U::WithX(r, 5);
  EXPECT_EQ(moved, Rect(5, 2, 10, 20));
  EXPECT_FLOAT_EQ(moved.xMax(), 15);  // the size stays, the far edge moves
  EXPECT_EQ(U::WithY(r, 5), Rect(1, 5, 10, 20));
  EXPECT_EQ(U::WithWidth(r, 5), Rect(1, 2, 5, 20));
  EXPECT_EQ(U::WithHeight(r, 5), Rect(1, 2, 10, 5));
}

TEST_F(VectorExtensionsTest, VectorHelpers) {
  EXPECT_EQ(U::Scaled(Vector3(1, 2, 3), Vector3(2, 0.5f, -1)), Vector3(2, 1, -3));
  EXPECT_EQ(U::SwapXY(Vector3(1, 2, 3)), Vector3(2, 1, 3));
  EXPECT_EQ(U::SwapYZ(Vector3(1, 2, 3)), Vector3(1, 3, 2));
  EXPECT_EQ(U::SwapXZ(Vector3(1, 2, 3)), Vector3(3, 2, 1));
  Vector3 turned = U::Rotate(Vector3(1, 0, 0), Vector3(0, 90, 0));  // left-handed: x turns to -z
  EXPECT_NEAR(turned.x, 0, 1e-5f);
  EXPECT_NEAR(turned.z, -1, 1e-5f);
  // The function receives one component of all three vectors at a time: x from {1, 3, 2} gives 3,
  // y from {5, 0, 4} gives 5, z from {-2, -7, -1} gives -1.
  Vector3 extremes =
      U::Multiop([](const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); },
                 {Vector3(1, 5, -2), Vector3(3, 0, -7), Vector3(2, 4, -1)});
  EXPECT_EQ(extremes, Vector3(3, 5, -1));
}

TEST_F(VectorExtensionsTest, MostSignificantAxisBreaksTiesTowardsTheLaterAxis) {
  struct Case {
    Vector3 in, out;
  };
  // Axes compare by magnitude and the result keeps its sign: in (1, -4, 2) the -4 wins. On a tie
  // (2, 2, 1) keeps y, while (2, 1, 2) and (2, 2, 2) keep z.
  const Case cases[] = {
      {{3, 1, 2}, {3, 0, 0}},   {{-3, 1, 2}, {-3, 0, 0}}, {{1, -4, 2}, {0, -4, 0}},
      {{1, 2, -5}, {0, 0, -5}}, {{2, 2, 1}, {0, 2, 0}},   {{2, 1, 2}, {0, 0, 2}},
      {{1, 2, 2}, {0, 0, 2}},   {{2, 2, 2}, {0, 0, 2}},   {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(U::MostSignificantAxis(c.in), c.out) << c.in.ToString();
}

TEST_F(VectorExtensionsTest, RandomPointsStayInsideTheirBounds) {
  // Bounds takes a centre and a full size, so x runs from 9 to 11, y from -2 to 2, and z is flat
  // at -5.
  Bounds box(Vector3(10, 0, -5), Vector3(2, 4, 0));
  for (int i = 0; i < 500; ++i) {
    Vector3 v = U::RandomEach(Vector3(1, -2, 0));  // a negative bound spans the same range
    EXPECT_TRUE(std::abs(v.x) <= 1 && std::abs(v.y) <= 2 && v.z == 0) << v.ToString();
    Vector3 p = U::RandomInteriorPoint(box);
    EXPECT_TRUE(p.x >= 9 && p.x <= 11 && p.y >= -2 && p.y <= 2 && p.z == -5) << p.ToString();
  }
}

TEST_F(VectorExtensionsTest, DistanceToLineMeasuresToTheInfiniteLine) {
  struct Case {
    Vector3 p;
    float t, distance;
    Vector3 closest;
  };
  const Vector3 a(0, 0, 0), b(2, 0, 0);
  // The expected t counts lengths of b - a from a. For (6, 0, 4) it is 6 * 2 / (2 * 2) = 3, which
  // puts the closest point at (6, 0, 0), 4 away.
  const Case cases[] = {
      {{1, 3, 0}, 0.5f, 3, {1, 0, 0}},
      {{6, 0, 4}, 3, 4, {6, 0, 0}},  // beyond b: t > 1, measured to the extended line
      {{-2, -1, 0}, -1, 1, {-2, 0, 0}},
      {{2, 0, 0}, 1, 0, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    float t = 0;
    Vector3 closest;
    EXPECT_FLOAT_EQ(U::DistanceToLine(c.p, a, b, t, closest), c.distance) << c.p.ToString();
    EXPECT_FLOAT_EQ(t, c.t);
    EXPECT_EQ(closest, c.closest);
    float t2 = 0;
    Vector3 closest2;
    // This form takes the direction in place of the second point. It must be the full difference b
    // - a, as t is expected in the same units.
    EXPECT_FLOAT_EQ(U::DistanceToLinePrecalc(c.p, a, b - a, t2, closest2), c.distance);
    EXPECT_FLOAT_EQ(t2, c.t);
  }
}

TEST_F(VectorExtensionsTest, VectorTexts) {
  EXPECT_EQ(U::ToDetailString(Vector3(1, 0.5f, -2.25f)), "1, 0.5, -2.25");
  EXPECT_EQ(U::ToPrettyString(Vector3(1, 2, 3), "pos"), "pos=(1.00, 2.00, 3.00)");
  EXPECT_EQ(U::ToPrettyString(Vector3(1.25f, -0.5f, 3)), "(1.25, -0.50, 3.00)");
  // 1.25 is exact in binary, so this pins the rounding of a half: it goes away from zero, to 1.3.
  EXPECT_EQ(U::ToPrettyString(Vector3(1.25f, -0.5f, 3), "", 1), "(1.3, -0.5, 3.0)");
  EXPECT_EQ(U::ToPrettyString(Vector3(1.6f, 2, 3), "v", 0), "v=(2, 2, 3)");
}

TEST_F(VectorExtensionsTest, ScalarTests) {
  EXPECT_EQ(U::Squared(-3), 9);
  EXPECT_FLOAT_EQ(U::Squared(1.5f), 2.25f);
  // The difference is exactly 0.5, so a value right at the tolerance still counts as near.
  EXPECT_TRUE(U::Near(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(U::Near(1.0f, 1.6f, 0.5f));
  struct Case {
    int t, a, b;
    bool exclusive, inclusive;
  };
  const Case cases[] = {{5, 1, 9, true, true},  {5, 9, 1, true, true},   {1, 1, 9, false, true},
                        {9, 9, 1, false, true}, {0, 1, 9, false, false}, {10, 9, 1, false, false},
                        {3, 3, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " in " + std::to_string(c.a) + ".." + std::to_string(c.b));
    EXPECT_EQ(U::BetweenExclusive(c.t, c.a, c.b), c.exclusive);
    EXPECT_EQ(U::BetweenInclusive(c.t, c.a, c.b), c.inclusive);
    // Whole numbers this small are exact as floats, so both overloads must agree on the whole
    // table.
    float ft = static_cast<float>(c.t), fa = static_cast<float>(c.a), fb = static_cast<float>(c.b);
    EXPECT_EQ(U::BetweenExclusive(ft, fa, fb), c.exclusive);
    EXPECT_EQ(U::BetweenInclusive(ft, fa, fb), c.inclusive);
  }
  // A bound reached up to float near-equality counts.
  float almostOne = 1.0f - 1e-7f;
  EXPECT_TRUE(U::BetweenInclusive(almostOne, 1.0f, 2.0f));
  EXPECT_FALSE(U::BetweenInclusive(0.99f, 1.0f, 2.0f));
}

TEST_F(VectorExtensionsTest, UnitSizesOfOrthographicCamerasOnly) {
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  Screen::SetSize(1280, 720);
  // The orthographic size is half the visible height: 5 gives 10 units. The width follows the
  // screen's shape, about 17.78 units at 1280 by 720.
  EXPECT_FLOAT_EQ(U::UnitHeight(cam), 10);
  EXPECT_FLOAT_EQ(U::UnitWidth(cam), 10 * 1280.0f / 720.0f);
  cam->orthographic = false;
  EXPECT_EQ(U::UnitHeight(cam), 0);
  EXPECT_EQ(U::UnitWidth(cam), 0);
}

}  // namespace
