// FontMetrics and the TextMesh bounds that use it.
#include "platform/render/font_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine_fixture.h"
#include "platform/render/text_mesh.h"

namespace {

// Every character 40 px wide at 64 px, "W" 80; bold adds 8 to a line.
class WideFont : public FontMetrics {
 public:
  int LineWidth(const std::string& s, int px, FontStyle style) override {
    ++calls;
    int w = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) w += c == 'W' ? 80 : 40;
    if (style == FontStyle::Bold) w += 8;
    return w * px / 64;
  }
  int calls = 0;
};

class FontMetricsTest : public EngineTest {
 protected:
  void TearDown() override {
    FontMetrics::Uninstall(&font);
    FontMetrics::Uninstall(&other);
    EngineTest::TearDown();
  }
  WideFont font, other;
};

TEST_F(FontMetricsTest, TextMeshWidthIsItsLongestLineAsTheFontDrawsIt) {
  auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
  tm->fontSize = 20;  // glyphs 2 units high
  tm->text = "WWW\nabc\xC3\xA9";
  // Without a font: half a glyph height per character, so the four of the second line win.
  EXPECT_FLOAT_EQ(tm->LocalRect().width, 4 * 0.5f * 2);
  FontMetrics::Install(&font);
  EXPECT_FLOAT_EQ(tm->LocalRect().width, 240.0f / 64 * 2);  // the font's "WWW" is wider
  tm->text = "abc";
  EXPECT_FLOAT_EQ(tm->bounds().size().x, 120.0f / 64 * 2);
  EXPECT_FLOAT_EQ(tm->LocalRect().height, 2.0f);
  tm->fontStyle = FontStyle::Bold;
  EXPECT_FLOAT_EQ(tm->LocalRect().width, 128.0f / 64 * 2);
}

TEST_F(FontMetricsTest, WidthsAreCachedUntilAnotherFontIsInstalled) {
  FontMetrics::Install(&font);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidthInGlyphs("ab", FontStyle::Normal), 80.0f / 64);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidthInGlyphs("ab", FontStyle::Normal), 80.0f / 64);
  EXPECT_EQ(font.calls, 1);
  FontMetrics::Install(&other);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidthInGlyphs("ab", FontStyle::Normal), 80.0f / 64);
  EXPECT_EQ(other.calls, 1);

  FontMetrics::Uninstall(&font);  // not the one in use: stays
  EXPECT_EQ(FontMetrics::installed(), &other);
  FontMetrics::Uninstall(&other);
  EXPECT_EQ(FontMetrics::installed(), nullptr);
  EXPECT_FLOAT_EQ(FontMetrics::LineWidthInGlyphs("ab", FontStyle::Normal), 1.0f);
}

}  // namespace
