// Text meshes measured with SDL2_ttf's metrics while a drawing back end is in use.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <memory>

#include "framework/render/text_size.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/font_metrics.h"
#include "platform/render/text_mesh.h"

namespace {

class SdlFontMetricsTest : public EngineTest {};

TEST_F(SdlFontMetricsTest, OffscreenBackEndMeasuresWithItsFontWhileItLives) {
  auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
  tm->fontSize = 20;  // glyphs 2 units high
  tm->text = "mmm";
  const float fixed = tm->LocalRect().width;
  EXPECT_FLOAT_EQ(fixed, 3.0f);
  {
    auto backend = std::make_unique<OffscreenBackend>(320, 200);
    ASSERT_TRUE(backend->renderer.ok());
    ASSERT_NE(FontMetrics::installed(), nullptr);
    int px =
        backend->renderer.device().TextWidth("mmm", FontMetrics::kMeasureSize, FontStyle::Normal);
    ASSERT_GT(px, 0);
    EXPECT_FLOAT_EQ(tm->LocalRect().width, px / 64.0f * 2);
    tm->text = "iii";
    float narrow = tm->LocalRect().width;
    EXPECT_LT(narrow, px / 64.0f * 2);

    // TextSize sees the same widths, through the bounds.
    TextSize sizer(tm);
    EXPECT_LT(sizer.GetTextWidth("i"), sizer.GetTextWidth("m"));
    EXPECT_GT(sizer.dict.at(" "), 0.0f);
    EXPECT_NEAR(sizer.GetTextWidth("iii"), narrow, 0.1f);
    EXPECT_EQ(tm->text, "iii");
  }
  EXPECT_EQ(FontMetrics::installed(), nullptr);  // gone with its device
  EXPECT_FLOAT_EQ(tm->LocalRect().width, 3.0f);
}

}  // namespace
#endif
