/*
 * Checks the bit mask helpers on plain ints, on an enum class and on layer collisions. The first
 * test is pure arithmetic. The second changes the physics collision matrix, compares the mask the
 * helper reads from it, and then lets the pair collide again.
 */
#include "framework/util/bit_mask_extensions.h"

#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "util_test_support.h"

namespace {

using U = BitMaskExtensions;

class BitMaskExtensionsTest : public UtilTest {};

enum class Flags { None = 0, A = 1, B = 2, C = 4 };

TEST_F(BitMaskExtensionsTest, BitMasks) {
  struct Case {
    int mask, highest;
  };
  // The result is a bit index: 9 is 0b1001, so 3. Zero and the negative -5 both give 0.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{8, 3}, Case{9, 3}, Case{-5, 0},
                 Case{0x40000000, 30}})
    EXPECT_EQ(U::BitMaskHighest(c.mask), c.highest) << c.mask;
  EXPECT_TRUE(U::BitMaskContains(6, 2));
  // 6 is 0b110 and 3 is 0b011; they share one bit, but containing needs both.
  EXPECT_FALSE(U::BitMaskContains(6, 3));
  EXPECT_TRUE(U::BitMaskContains(6, 6));
  EXPECT_EQ(U::BitMaskAdd(4, 3), 7);
  EXPECT_EQ(U::BitMaskRemove(7, 2), 5);

  Flags ab = U::EnumMaskAdd(Flags::A, Flags::B);
  EXPECT_EQ(static_cast<int>(ab), 3);
  EXPECT_TRUE(U::EnumMaskContains(ab, Flags::B));
  EXPECT_TRUE(U::EnumMaskContains(ab, 3));
  EXPECT_FALSE(U::EnumMaskContains(ab, Flags::C));
  EXPECT_EQ(U::EnumMaskRemove(ab, 1), Flags::B);
}

TEST_F(BitMaskExtensionsTest, LayersCollisiveWithFollowsTheCollisionMatrix) {
  EXPECT_EQ(U::LayersCollisiveWith(3), -1);  // every pair collides at start
  Physics::IgnoreLayerCollision(3, 5);
  EXPECT_EQ(U::LayersCollisiveWith(3), ~(1 << 5));
  Physics::IgnoreLayerCollision(3, 5, false);
}

}  // namespace
