/*
 * Checks scalar math helpers against hand-worked numbers, with case tables where a function has
 * many edges. Rounding is also compared with a slower reference over a wide sweep of bit patterns.
 * The smoothing test differs from the rest in carrying state: the velocity passed by reference
 * must survive from one step to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/math/mathf.h"

TEST(MathfTest, RoundsHalvesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{2.5f, 2},   {3.5f, 4},  {-2.5f, -2},  {-3.5f, -4},     {0.5f, 0},
               {1.5f, 2},   {-0.5f, 0}, {2.4f, 2},    {2.6f, 3},       {-2.6f, -3},
               {-1.2f, -1}, {7.0f, 7},  {1e9f, 1e9f}, {0.49999997f, 0}};
  // 2.5 goes down and 3.5 goes up, each to the even neighbour. 0.49999997 is there because adding
  // 0.5 to it in float rounds to 1, so a plain floor(x + 0.5) would fail.
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
}

namespace {
// The rounding by floor and halves checked one by one, which the fast form must match bit for bit.
float ReferenceRound(float f) {
  if (!std::isfinite(f)) return f;
  float lower = std::floor(f);
  float diff = f - lower;
  if (diff < 0.5f) return lower;
  if (diff > 0.5f) return lower + 1.0f;
  // On an exact half, picks the even neighbour: for 2.5 lower is 2 and is kept; for -2.5 lower is
  // -3, which is odd, so the result is -2.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
// Comparing bit patterns separates 0.0 from -0.0, which == treats as equal. The reference gives +0
// for -0.3 (-1 + 1) but keeps -0.0.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
}  // namespace

TEST(MathfTest, RoundMatchesTheReferenceBitForBit) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               -0.3f,
                               -0.5f,
                               0.5f,
                               8388607.5f,
                               -8388607.5f,
                               8388608.0f,
                               4194303.5f,
                               16777217.0f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::max()};
  // A sweep over every sign, exponent and a spread of mantissas.
  for (uint32_t b = 0; b < 0xFF800000u; b += 65521u) {
    // A step of 65521, just short of 65536, keeps the low mantissa bits changing. The sweep also
    // passes through NaN patterns, whose bits Round must return unchanged. The loop bound leaves
    // room for the last step, so b can't wrap to 0.
    float f;
    std::memcpy(&f, &b, sizeof f);
    values.push_back(f);
    values.push_back(-f);
  }
  for (int i = -2000; i <= 2000; ++i) values.push_back(i * 0.25f);  // halves and quarters
  for (float f : values) ASSERT_EQ(Bits(Mathf::Round(f)), Bits(ReferenceRound(f))) << f;
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Mathf::Round(nan)));
}

TEST(MathfTest, ApproximatelyUsesRelativeAndTinyAbsoluteTolerance) {
  struct Case {
    float a, b;
    bool same;
  } cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, Mathf::Epsilon, true},
      {0.0f, 1e-44f, true},       {0.0f, 1e-40f, false},   {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},    {0.0f, 0.0f, true},
      {1e-10f, 1.1e-10f, false},
  };
  // The tolerance grows with the larger value: 0.5 apart passes at 1e6, while 0.00001 apart fails
  // at 1. Near zero it shrinks so far that 1e-40 already differs from 0.
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.same) << c.a << " ~ " << c.b;
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.same) << "symmetric " << c.a;
  }
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_EQ(Mathf::Epsilon / 2, 0.0f);  // nothing smaller is representable
}

TEST(MathfTest, SignOfZeroIsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegatives) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-370, 360), 350);
  // A tiny negative lands on the top end rather than outside the range.
  float r = Mathf::Repeat(-1e-9f, 360);
  EXPECT_GE(r, 0);
  // 360 - 1e-9 has no float of its own and rounds to 360, so the top end must be allowed.
  EXPECT_LE(r, 360);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
  // The cycle is twice the length, here 4: -1 wraps to 3, and 3 is reflected back to 4 - 3 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0);
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080, 90), 90);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t clamped to 1
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // A step larger than the gap returns the target as given, 10 rather than 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 15), 10);
  EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
  EXPECT_EQ(Mathf::MoveTowards(-5, -6, 0.25f), -5.25f);
  EXPECT_EQ(Mathf::MoveTowards(1, 1, 1), 1);
}

TEST(MathfTest, LerpFamilyClampsOnlyWhereNamed) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1);
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
}

TEST(MathfTest, MixedArgumentTypesPickOneOverload) {
  // Checked at compile time: one float argument among ints makes the result float, and doubles
  // also come back as float.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
  static_assert(std::is_same_v<decltype(Mathf::Min(1, 2.5f)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Max(1.0, 2.0)), float>);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-2), 0);
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
  EXPECT_EQ(Mathf::Min(1, 2.5f), 1.0f);
}

TEST(MathfTest, PowersOfTwo) {
  struct Case {
    int in, next, closest;
    bool is;
  } cases[] = {{0, 0, 0, false}, {1, 1, 1, true},           {2, 2, 2, true},
               {5, 8, 4, false}, {6, 8, 8, false},          {7, 8, 8, false},
               {8, 8, 8, true},  {1000, 1024, 1024, false}, {-4, 0, 0, false}};
  // 6 lies halfway between 4 and 8, and the tie goes up; 5 is nearer 4. Zero and negatives give 0,
  // which doesn't count as a power.
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.is) << c.in;
  }
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershoot) {
  float x = 0, velocity = 0;
  float highest = 0;
  for (int i = 0; i < 500; ++i) {
    x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
    // Tracks the peak, since the final x alone would hide an overshoot that had already settled.
    highest = Mathf::Max(highest, x);
  }
  EXPECT_LE(highest, 10.0f);
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // maxSpeed caps the step.
  x = 0, velocity = 0;
  x = Mathf::SmoothDamp(x, 100, velocity, 0.1f, 1.0f, 0.02f);
  EXPECT_LE(x, 0.02f + 1e-6f);
}

TEST(MathfTest, IntegerConversionsFloorAndCeil) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
}
