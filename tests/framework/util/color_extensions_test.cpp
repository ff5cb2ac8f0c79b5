/*
 * Checks colour helpers: channel copies, fading towards white, tolerance compare, inversion, float
 * arrays and HSL conversion. Most cases compare against hand-computed colours, exactly where the
 * numbers survive float arithmetic and through ExpectColor elsewhere. The HSL tests build on each
 * other: the conversion is checked both ways first, then hues out of range, and then the high
 * contrast turn, whose mid case takes its expected colour from ColorFromHSL.
 */
#include "framework/util/color_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "util_test_support.h"

namespace {

using U = ColorExtensions;

class ColorExtensionsTest : public UtilTest {};

TEST_F(ColorExtensionsTest, CopiesReplaceOneChannel) {
  Color c(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(U::WithR(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(U::WithG(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
  EXPECT_EQ(U::WithB(c, 1), Color(0.1f, 0.2f, 1, 0.4f));
  EXPECT_EQ(U::WithA(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(ColorExtensionsTest, DesaturateInverseAndArrays) {
  // Each step goes halfway to white: 0 becomes 0.5, then 0.75 after the second. Alpha is left
  // alone, as the 0.2 in the next case shows.
  ExpectColor(U::Desaturated(Color::black(), 2), Color(0.75f, 0.75f, 0.75f, 1));
  ExpectColor(U::Desaturated(Color(0, 0.5f, 1, 0.2f)), Color(0.5f, 0.75f, 1, 0.2f));
  EXPECT_EQ(U::Desaturated(Color(0.1f, 0.2f, 0.3f), 0), Color(0.1f, 0.2f, 0.3f));
  // A negative step count acts like zero and returns the colour unchanged.
  EXPECT_EQ(U::Desaturated(Color(0.1f, 0.2f, 0.3f), -3), Color(0.1f, 0.2f, 0.3f));
  // Differences of 0.005 and 0.009 still match, while 0.02 does not. Alpha counts like the other
  // channels.
  EXPECT_TRUE(U::Approximately(Color(0.5f, 0.5f, 0.5f, 1), Color(0.505f, 0.495f, 0.5f, 0.991f)));
  EXPECT_FALSE(U::Approximately(Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 0.98f)));
  EXPECT_EQ(U::Inverse(Color(0.25f, 0.5f, 1, 0.3f)), Color(0.75f, 0.5f, 0, 0.3f));

  EXPECT_EQ(U::AsFloatArray(Color(0.1f, 0.2f, 0.3f, 0.4f)),
            (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f, 0.4f}), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f}), Color(0.1f, 0.2f, 0.3f, 1));
  // Alpha is read just when there are exactly four values. Five values give alpha 1, as three do,
  // and two are too few and throw.
  EXPECT_EQ(U::AsColor({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_THROW(U::AsColor({0.1f, 0.2f}), IndexError);
}

TEST_F(ColorExtensionsTest, InverseOfATextureIsANewTexture) {
  Texture2D* t = Texture2D::Create(2, 1);
  t->SetPixel(0, 0, Color(1, 0, 0.2f, 0.5f));
  t->SetPixel(1, 0, Color(0, 0, 0, 1));
  Texture2D* inv = U::Inverse(t);
  ASSERT_NE(inv, t);
  EXPECT_EQ(inv->width(), 2);
  EXPECT_EQ(inv->height(), 1);
  ExpectColor(inv->GetPixel(0, 0), Color(0, 1, 0.8f, 0.5f), "pixel 0");
  ExpectColor(inv->GetPixel(1, 0), Color(1, 1, 1, 1), "pixel 1");
  // The source must keep its pixels, so the inversion may not write in place.
  ExpectColor(t->GetPixel(0, 0), Color(1, 0, 0.2f, 0.5f), "original");
}

TEST_F(ColorExtensionsTest, HslConversionBothWays) {
  struct Case {
    Color rgb;
    float h, s, l;
    bool roundTrips;
  };
  // First row by hand: max 0.6 and min 0.2 give l 0.4 and s 0.4 / 0.8 = 0.5. Blue is largest, so
  // the hue sector is 4 + (0.2 - 0.4) / 0.4 = 3.5, divided by 6.
  const Case cases[] = {
      {{0.2f, 0.4f, 0.6f}, 3.5f / 6, 0.5f, 0.4f, true},
      {{0, 1, 0}, 1.0f / 3, 1, 0.5f, true},
      {{0, 0, 1}, 2.0f / 3, 1, 0.5f, true},
      {{1, 1, 0}, 1.0f / 6, 1, 0.5f, true},
      {{1, 0, 1}, 5.0f / 6, 1, 0.5f, true},
      {{1, 1, 1}, 0, 0, 1, true},
      {{0, 0, 0}, 0, 0, 0, true},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f, true},
      // Red comes out with hue 1, which reads back as grey.
      {{1, 0, 0}, 1, 1, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb.ToString());
    float h, s, l;
    U::GetHSL(c.rgb, h, s, l);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(l, c.l, 1e-5f);
    if (c.roundTrips) ExpectColor(U::ColorFromHSL(h, s, l), c.rgb);
  }
  // The hue range includes 0 but not 1, so 0 is red while 1 falls back to a grey of the given
  // lightness.
  ExpectColor(U::ColorFromHSL(1, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 1), "hue 1");
  ExpectColor(U::ColorFromHSL(0, 1, 0.5f), Color(1, 0, 0, 1), "hue 0");
  ExpectColor(U::ColorFromHSL(0.5f, 1, 0.25f), Color(0, 0.5f, 0.5f, 1), "dark cyan");
  ExpectColor(U::ColorFromHSL(1.5f, 1, 0.5f), Color(0.5f, 0.5f, 0.5f, 1), "hue past 1");
}

// Besides plain out-of-range hues, the list holds values that break careless checks: 1e10 times
// six does not fit an int, and NaN makes both h < 0 and h >= 1 false.
TEST_F(ColorExtensionsTest, HueOutsideZeroToOneGivesGrey) {
  // Just below 0 the sector still truncates to 0; the hue must be refused before that.
  for (float h : {-0.01f, -0.1f, -1.0f / 6 + 0.001f, -0.5f, -1.0f, -7.0f, 1.0f, 1.2f, 6.0f, 1e10f,
                  -1e10f, std::nanf("")}) {
    for (float l : {0.25f, 0.5f, 0.8f}) {
      SCOPED_TRACE("h " + std::to_string(h) + " l " + std::to_string(l));
      ExpectColor(U::ColorFromHSL(h, 0.7f, l), Color(l, l, l, 1));
    }
  }
}

TEST_F(ColorExtensionsTest, HighContrastTurnsHueAndLightness) {
  // Hue and lightness each move by a half: black has l 0, which becomes 0.5, and with saturation 0
  // that is mid grey. The alpha of 0.3 is replaced by 1.
  ExpectColor(U::HighContrast(Color(0, 0, 0, 0.3f)), Color(0.5f, 0.5f, 0.5f, 1), "black");
  // Blue (h 2/3, l 0.5) becomes h 1/6 and l 0 (wrapped): black.
  ExpectColor(U::HighContrast(Color(0, 0, 1)), Color(0, 0, 0, 1), "blue");
  // (0.2, 0.4, 0.6): h 7/12 -> 1/12, l 0.4 -> 0.9, s 0.5.
  ExpectColor(U::HighContrast(Color(0.2f, 0.4f, 0.6f)), U::ColorFromHSL(1.0f / 12, 0.5f, 0.9f),
              "mid");
  Color32 grey = U::HighContrast(Color32(0, 0, 0, 10));
  // 0.5 * 255 is 127.5, which has to round up to 128 rather than truncate. The alpha of 10 becomes
  // 255.
  EXPECT_EQ(grey, Color32(128, 128, 128, 255));
}

}  // namespace
