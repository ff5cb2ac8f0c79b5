/*
 * Checks the integer vector, its walk over a cube of cells, and the two range types. The tests
 * cover rounding from floats, operators, box and axis tests, hashing and text. The cube tests
 * gather the visited cells through Visit and compare whole sequences, so visiting order is part of
 * what they fix. The last tests look the types up by name in the type registry and read fields
 * through it, which depends on their registration.
 */
#include "framework/util/int_v3.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/util/ranges.h"
#include "platform/reflect/reflect.h"

namespace {

TEST(IntV3Test, FloatConstructorRoundsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // Exact halves go to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0. Other values
  // go to the nearest whole number, so -2.6 gives -3. Adding 0.5 and truncating would turn 2.5
  // into 3.
  const Case cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2},
                        {0.49f, 0}, {0.51f, 1}, {-2.6f, -3}, {3.0f, 3}};
  for (const Case& c : cases) EXPECT_EQ(IntV3(c.in, 0.0f, 0.0f).x, c.out) << c.in;
  EXPECT_EQ(IntV3(2.5f, -1.5f, 0.5f), IntV3(2, -2, 0));
  // The conversion from Vector3 needs no cast and rounds the same way, so -3.5 becomes -4. The way
  // back, below, is written as a cast.
  IntV3 fromVector = Vector3(1.5f, 2.5f, -3.5f);  // implicit
  EXPECT_EQ(fromVector, IntV3(2, 2, -4));
  EXPECT_EQ(static_cast<Vector3>(IntV3(1, -2, 3)), Vector3(1, -2, 3));
}

TEST(IntV3Test, ConstantsAndOperators) {
  EXPECT_EQ(IntV3(), IntV3::zero());
  EXPECT_EQ(IntV3::one(), IntV3(1, 1, 1));
  EXPECT_EQ(IntV3::up(), IntV3(0, 1, 0));
  EXPECT_EQ(IntV3::right(), IntV3(1, 0, 0));
  EXPECT_EQ(IntV3::forward(), IntV3(0, 0, 1));
  IntV3 a(1, -2, 3), b(4, 5, -6);
  EXPECT_EQ(a + b, IntV3(5, 3, -3));
  EXPECT_EQ(a - b, IntV3(-3, -7, 9));
  EXPECT_EQ(-a, IntV3(-1, 2, -3));
  EXPECT_EQ(a * 3, IntV3(3, -6, 9));
  // A float factor gives a Vector3 and keeps the fractions, whereas the int factor above stays in
  // whole numbers.
  EXPECT_EQ(a * 0.5f, Vector3(0.5f, -1, 1.5f));
  EXPECT_EQ(a * Vector3(2, 0.5f, -1), Vector3(2, -1, -3));
  EXPECT_EQ(Vector3(2, 0.5f, -1) * a, Vector3(2, -1, -3));
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a != IntV3(a));
}

TEST(IntV3Test, WithinIsABoxAtTheOrigin) {
  const IntV3 box(4, 4, 4);
  struct Case {
    IntV3 cell;
    bool inside;
  };
  // On each axis the box runs from 0 up to but not including its size: with size 4, cell 3 is
  // inside and 4 is outside.
  const Case cases[] = {{{0, 0, 0}, true},   {{3, 3, 3}, true},  {{4, 0, 0}, false},
                        {{-1, 0, 0}, false}, {{0, 4, 0}, false}, {{0, 0, -1}, false}};
  for (const Case& c : cases) EXPECT_EQ(c.cell.Within(box), c.inside) << c.cell.ToString();
}

// Two cells pass when they differ on at most one axis, so equal cells pass too. (1, 2, 3) and (1,
// 5, 9) share only x and fail.
TEST(IntV3Test, OrthogonalToNeedsTwoEqualComponents) {
  EXPECT_TRUE(IntV3(1, 2, 3).OrthogonalTo(IntV3(1, 2, 9)));
  EXPECT_FALSE(IntV3(1, 2, 3).OrthogonalTo(IntV3(1, 5, 9)));
  EXPECT_TRUE(IntV3(1, 2, 3).OrthogonalTo(IntV3(1, 2, 3)));
  EXPECT_TRUE(IntV3(7, 2, 3).OrthogonalTo(IntV3(1, 2, 3)));
}

TEST(IntV3Test, MagnitudeSignsAndCopies) {
  EXPECT_EQ(IntV3(-2, 3, 0).sqrMagnitude(), 5);
  // Each component is reduced to its sign, so the result need not have length 1: (-7, 0, 12)
  // becomes (-1, 0, 1). Zero stays zero.
  EXPECT_EQ(IntV3(-7, 0, 12).normalized(), IntV3(-1, 0, 1));
  IntV3 v(5, -5, 0);
  v.Normalize();
  EXPECT_EQ(v, IntV3(1, -1, 0));
  EXPECT_EQ(IntV3(1, 2, 3).flattened(), IntV3(1, 0, 3));
  EXPECT_EQ(IntV3(1, 2, 3).WithX(9), IntV3(9, 2, 3));
  EXPECT_EQ(IntV3(1, 2, 3).WithY(9), IntV3(1, 9, 3));
  EXPECT_EQ(IntV3(1, 2, 3).WithZ(9), IntV3(1, 2, 9));
}

TEST(IntV3Test, EqualsHashAndText) {
  EXPECT_TRUE(IntV3(1, 2, 3).Equals(std::any(IntV3(1, 2, 3))));
  // An empty any compares unequal and does not throw. A Vector3 with the same numbers is unequal
  // too, because the held type must match.
  EXPECT_FALSE(IntV3(1, 2, 3).Equals(std::any()));
  EXPECT_FALSE(IntV3(1, 2, 3).Equals(std::any(Vector3(1, 2, 3))));
  EXPECT_EQ(IntV3(1, 2, 4).GetHashCode(), 1 ^ 2 ^ 4);
  EXPECT_EQ(IntV3(1, -2, 3).ToString(), "(1,-2,3)");
  // The repeated cell is dropped. The components of the other two xor to the same value, 0, so
  // under a hash like the one above only equality keeps them apart.
  std::unordered_set<IntV3> cells{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(cells.size(), 2u);
}

// Records cells in the order of the calls, so a test can compare order as well as content.
std::vector<IntV3> Visit(IntV3 origin, IntV3 size) {
  std::vector<IntV3> seen;
  IntV3::ForEachInCube(origin, size, [&](IntV3 c) { seen.push_back(c); });
  return seen;
}

TEST(IntV3Test, ForEachInCubeIncludesBothEndsZInnermost) {
  // The size is the offset to the last cell, not a count: size 0 visits one cell, and size 2
  // visits three per axis, 27 in total.
  EXPECT_EQ(Visit({2, 3, 4}, {0, 0, 0}), (std::vector<IntV3>{{2, 3, 4}}));
  EXPECT_EQ(Visit({0, 0, 0}, {2, 2, 2}).size(), 27u);
  EXPECT_EQ(Visit({0, 0, 0}, {1, 0, 1}),
            (std::vector<IntV3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}));
}

TEST(IntV3Test, ForEachInCubeWalksNegativeSizesFromTheOtherSide) {
  IntV3 origin(5, 0, 0), size(-2, 0, 0);
  // Size -2 from x = 5 covers 3 to 5, still in ascending order and with both ends included.
  EXPECT_EQ(Visit(origin, size), (std::vector<IntV3>{{3, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
  EXPECT_EQ(origin, IntV3(5, 0, 0));  // the caller's values stay
  EXPECT_EQ(size, IntV3(-2, 0, 0));
  // Each axis is turned round on its own: x and z run from -1 to 0 while y runs from 0 to 1.
  EXPECT_EQ(Visit({0, 0, 0}, {-1, 1, -1}), (std::vector<IntV3>{{-1, 0, -1},
                                                               {-1, 0, 0},
                                                               {-1, 1, -1},
                                                               {-1, 1, 0},
                                                               {0, 0, -1},
                                                               {0, 0, 0},
                                                               {0, 1, -1},
                                                               {0, 1, 0}}));
}

TEST(IntV3Test, RegisteredAsARecordWithItsFields) {
  const TypeInfo* t = TypeRegistry::Find("IntV3");
  ASSERT_NE(t, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo* f : t->AllFields()) names.push_back(f->name);
  // The order matters here, as the names are compared as a list: x, y, z.
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  IntV3 v(1, 2, 3);
  EXPECT_EQ(t->FindField("z")->Get<int>(&v), 3);
}

TEST(IntRangeTest, DefaultsToZeroAndIsRegistered) {
  IntRange r;
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, 0);
  const TypeInfo* t = TypeRegistry::Find("IntRange");
  ASSERT_NE(t, nullptr);
  r.max = 7;
  // The field is read out of the object passed by address, so it sees the 7 set just before.
  EXPECT_EQ(t->FindField("max")->Get<int>(&r), 7);
}

TEST(FloatRangeTest, ConstructorsAndRegistration) {
  FloatRange empty;
  EXPECT_EQ(empty.min, 0);
  EXPECT_EQ(empty.max, 0);
  FloatRange r(0.25f, 0.75f);
  EXPECT_FLOAT_EQ(r.min, 0.25f);
  EXPECT_FLOAT_EQ(r.max, 0.75f);
  const TypeInfo* t = TypeRegistry::Find("FloatRange");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->FindField("max")->Get<float>(&r), 0.75f);
}

}  // namespace
