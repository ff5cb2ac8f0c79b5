#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {
// Restores the shared source so other tests see the state they left.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Random::GetState(); }
  void TearDown() override { Random::SetState(saved_); }

  // A state whose next raw output is exactly `out` (inverts the output scrambler).
  static Random::State StateProducing(uint32_t out) {
    const uint32_t inv9 = 0x38E38E39u, inv5 = 0xCCCCCCCDu;
    uint32_t rotated = out * inv9;
    uint32_t times5 = (rotated >> 7) | (rotated << 25);
    return {0x9E3779B9u, times5 * inv5, 0x7F4A7C15u, 0x12345678u};
  }

  Random::State saved_;
};

std::vector<uint32_t> Draws(int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}
}  // namespace

TEST_F(RandomTest, ForcedStatesProduceTheirOutputs) {
  for (uint32_t out : {0u, 1u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
    Random::SetState(StateProducing(out));
    EXPECT_EQ(Random::NextUInt(), out);
  }
}

TEST_F(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<uint32_t> a = Draws(50);
  Random::InitState(42);
  EXPECT_EQ(Draws(50), a);
  Random::InitState(43);
  EXPECT_NE(Draws(50), a);
  // Fixed numbers (xoshiro128** seeded by splitmix64, checked against a separate script): the
  // sequence must not depend on the standard library or platform.
  Random::InitState(1);
  EXPECT_EQ(Draws(3), (std::vector<uint32_t>{0x650941BAu, 0x54D30301u, 0x25D2F321u}));
  Random::InitState(1);
  EXPECT_EQ(Random::Range(0, 100), 39);  // 0x650941BA * 100 >> 32
  EXPECT_FLOAT_EQ(Random::value(), 0x54D303 / 16777215.0f);
}

TEST_F(RandomTest, StateSaveAndRestore) {
  Random::InitState(7);
  Draws(5);
  Random::State s = Random::GetState();
  std::vector<uint32_t> next = Draws(10);
  Random::SetState(s);
  EXPECT_EQ(Draws(10), next);
  // An all-zero state would only ever produce zeros.
  Random::SetState({});
  EXPECT_NE(Random::GetState(), Random::State{});
}

TEST_F(RandomTest, IntegerRangeExcludesUpperEnd) {
  Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(-5, -3);
    ASSERT_TRUE(v == -5 || v == -4);
    int w = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(w, INT_MAX);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The largest raw output maps to the last value below b, never to b.
  Random::SetState(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(0, 3), 2);
  Random::SetState(StateProducing(0));
  EXPECT_EQ(Random::Range(10, 26), 10);  // a power-of-two span never rejects
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  Random::SetState(StateProducing(0));
  EXPECT_EQ(Random::value(), 0.0f);
  Random::SetState(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(Random::value(), 1.0f);
  Random::SetState(StateProducing(0));
  EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.1f);
  Random::SetState(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
  Random::SetState(StateProducing(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(5.0f, 2.0f), 2.0f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    float v = Random::Range(5.0f, 2.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 5.0f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST_F(RandomTest, GeometricDraws) {
  Random::InitState(5);
  float sumX = 0;
  for (int i = 0; i < 500; ++i) {
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    sumX += on.x;
    Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    Color c = Random::ColorHSV();
    ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.a == 1);
  }
  EXPECT_NEAR(sumX / 500, 0, 0.1f);  // no side preferred
}
