/*
 * Checks colour conversion, rectangle edges, box growth and ray hits against small hand-worked
 * values. The colour tests mostly run tables of cases, while the rectangle and bounds tests often
 * change one object step by step, so a later expectation there depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/math/math_test_util.h"

TEST(MathColorTest, EightBitFormDividesAndRounds) {
  struct Case {
    float f;
    uint8_t byte;
  } cases[] = {{0, 0}, {1, 255}, {0.2f, 51}, {0.502f, 128}, {1.5f, 255}, {-0.1f, 0}, {0.998f, 254}};
  // Inputs are clamped to 0..1, then scaled by 255 and rounded: 0.502 gives 128.01 and so 128,
  // 0.998 gives 254.49 and so 254, and 1.5 ends at 255.
  for (const Case& c : cases) {
    Color32 k = Color{c.f, c.f, c.f, c.f};
    EXPECT_EQ(k.r, c.byte) << c.f;
    EXPECT_EQ(k.a, c.byte) << c.f;
  }
  Color back = Color32{51, 255, 0, 128};
  EXPECT_EQ(back, (Color{0.2f, 1, 0, 128 / 255.0f}));
  // Every byte survives the trip through float.
  for (int i = 0; i < 256; ++i) {
    uint8_t b = static_cast<uint8_t>(i);
    EXPECT_EQ(Color32(Color(Color32{b, b, b, b})).r, b);
  }
  // Halfway to 255 is 127.5, expected as 128, so the blend must round rather than truncate.
  EXPECT_EQ(Color32::Lerp(Color32{0, 0, 0, 0}, Color32{255, 100, 10, 255}, 0.5f),
            (Color32{128, 50, 5, 128}));
}

// Hue is a fraction of a full turn, so orange at 30 degrees is 30 / 360. For {0.5, 0.25, 0.25} the
// value is the largest channel and the saturation is (0.5 - 0.25) / 0.5 = 0.5. Gray has no hue,
// and 0 is expected for it.
TEST(MathColorTest, HsvConversions) {
  struct Case {
    Color rgb;
    float h, s, v;
  } cases[] = {{Color::red(), 0, 1, 1},
               {{1, 0.5f, 0}, 30 / 360.0f, 1, 1},
               {Color::green(), 1 / 3.0f, 1, 1},
               {{0, 0, 0.5f}, 2 / 3.0f, 1, 0.5f},
               {Color::magenta(), 5 / 6.0f, 1, 1},
               {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
               {Color::gray(), 0, 0, 0.5f}};
  for (const Case& c : cases) {
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb.ToString();
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.rgb.ToString();
  }
  EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());  // hue wraps
}

TEST(MathColorTest, ArithmeticConstantsAndParsing) {
  EXPECT_EQ(Color::white() * (Color{0.5f, 0.25f, 1, 0}), (Color{0.5f, 0.25f, 1, 0}));
  EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::white(), 0.5f), Color::gray());
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1);
  EXPECT_EQ(Color::clear().a, 0);
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_THROW(Color()[4], IndexError);
  EXPECT_EQ(Color::FromHex("#FF8000"), (Color{1, 128 / 255.0f, 0, 1}));
  // Eight digits carry alpha in the last pair, 0x80 = 128; with six digits, as above, alpha is 1.
  EXPECT_EQ(Color::FromHex("00000080").a, 128 / 255.0f);
  EXPECT_THROW(Color::FromHex("#12345"), TypeConversionError);
  EXPECT_THROW(Color::FromHex("#GG0000"), TypeConversionError);
  EXPECT_EQ(Color::ToHexRGBA({1, 0.5f, 0, 1}), "FF8000FF");
}

TEST(MathRectTest, EdgesMoveIndependently) {
  Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.center(), (Vector2{25, 40}));
  r.SetXMin(0);
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.width, 40);
  r.SetYMax(100);
  EXPECT_EQ(r.yMin(), 20);
  EXPECT_EQ(r.height, 80);
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
  // Keeps the 40 by 80 size, so min lands half of it below the centre, at -20, -40.
  r.SetCenter({0, 0});
  EXPECT_EQ(r.min(), (Vector2{-20, -40}));
}

TEST(MathRectTest, ContainsAndOverlapsAtTheEdges) {
  Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Contains({0, 0}));    // min inclusive
  EXPECT_FALSE(r.Contains({10, 5}));  // max exclusive
  EXPECT_TRUE(r.Contains({9.99f, 9.99f}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // only touching
  EXPECT_TRUE(r.Overlaps({9, 9, 5, 5}));
  Rect flipped{10, 10, -10, -10};
  // The negative size spans 0 to 10 with its edges swapped; the match needs the extra true
  // argument.
  EXPECT_FALSE(flipped.Contains({5, 5}));
  EXPECT_TRUE(flipped.Contains({5, 5}, true));
  EXPECT_TRUE(flipped.Overlaps({4, 4, 1, 1}, true));
}

TEST(MathRectTest, NormalizedPoints) {
  Rect r{10, 20, 100, 50};
  EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 1}), (Vector2{60, 70}));
  EXPECT_EQ(Rect::NormalizedToPoint(r, {2, -1}), (Vector2{110, 20}));  // clamped
  EXPECT_EQ(Rect::PointToNormalized(r, {35, 45}), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(Rect::PointToNormalized(r, {0, 1000}), (Vector2{0, 1}));
}

TEST(MathBoundsTest, GrowsAndTests) {
  Bounds b{{0, 0, 0}, {2, 2, 2}};
  EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
  // The second constructor argument is the full size, so x starts as -1..1. Taking in 3 makes it
  // -1..3 and moves the centre to 1.
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
  EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
  EXPECT_EQ(b.center, (Vector3{1, 0, 0}));
  b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
  EXPECT_EQ(b.max().y, 5.5f);
  // Adds 2 to the whole size, not to each side: 4, 6.5, 2 becomes 6, 8.5, 4.
  b.Expand(2);
  EXPECT_EQ(b.size(), (Vector3{6, 8.5f, 4}));
  Bounds c{{0, 0, 0}, {2, 2, 2}};
  EXPECT_TRUE(c.Contains({1, 1, 1}));  // faces inclusive
  EXPECT_FALSE(c.Contains({1.01f, 0, 0}));
  EXPECT_TRUE(c.Intersects(Bounds{{2, 0, 0}, {2, 2, 2}}));  // touching
  EXPECT_FALSE(c.Intersects(Bounds{{2.1f, 0, 0}, {2, 2, 2}}));
  EXPECT_EQ(c.ClosestPoint({5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
  EXPECT_EQ(c.ClosestPoint({0.5f, 0.5f, 0.5f}), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST(MathBoundsTest, IntersectRay) {
  Bounds c{{0, 0, 10}, {2, 2, 2}};
  float d = -1;
  EXPECT_TRUE(c.IntersectRay({0, 0, 0}, Vector3::forward(), d));
  EXPECT_FLOAT_EQ(d, 9);
  EXPECT_TRUE(c.IntersectRay({0, 0, 0}, Vector3::forward() * 5, d));
  EXPECT_FLOAT_EQ(d, 9);  // in world units whatever the direction's length
  EXPECT_FALSE(c.IntersectRay({0, 0, 0}, Vector3::back()));
  EXPECT_FALSE(c.IntersectRay({0, 5, 0}, Vector3::forward()));
  // A ray that starts inside the box hits at once, at distance 0.
  EXPECT_TRUE(c.IntersectRay({0, 0, 10}, Vector3::up(), d));
  EXPECT_EQ(d, 0);
}
