// The SDL device's text: only a few font faces stay open, and a face closed and opened again
// measures and draws as the first one did.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"

namespace {

struct Measure {
  int width, lineHeight, pictureWidth, pictureHeight;
  size_t coverage;  // sum of the picture's alpha
  bool operator==(const Measure& o) const {
    return width == o.width && lineHeight == o.lineHeight && pictureWidth == o.pictureWidth &&
           pictureHeight == o.pictureHeight && coverage == o.coverage;
  }
};

TEST(SdlRenderDeviceTest, TextInMoreSizesThanFacesStayOpenMeasuresTheSameEachTime) {
  OffscreenRenderer r(64, 64);
  ASSERT_TRUE(r.ok());
  auto& device = static_cast<SdlRenderDevice&>(r.device());
  auto measure = [&device](int size, FontStyle style) {
    const std::string text = "Quick Match 4/1";
    Bitmap picture;
    Measure m{device.TextWidth(text, size, style), device.LineHeight(size, style), 0, 0, 0};
    if (device.RasterizeText(text, size, style, picture)) {
      m.pictureWidth = picture.width;
      m.pictureHeight = picture.height;
      for (size_t i = 3; i < picture.rgba.size(); i += 4) m.coverage += picture.rgba[i];
    }
    return m;
  };
  const FontStyle styles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic};
  std::vector<Measure> first;
  for (FontStyle style : styles)
    for (int size = 6; size <= 60; size += 3) first.push_back(measure(size, style));
  ASSERT_GT(first.front().width, 0) << "no font: nothing to compare";
  EXPECT_LE(device.openFonts(), 16);
  // The other way round: the faces opened first were closed long ago.
  size_t i = first.size();
  for (int s = 2; s >= 0; --s)
    for (int size = 60; size >= 6; size -= 3) {
      SCOPED_TRACE(std::to_string(size) + " px, style " + std::to_string(s));
      EXPECT_TRUE(measure(size, styles[s]) == first[--i]);
    }
  EXPECT_LE(device.openFonts(), 16);
  EXPECT_GT(first.back().width, first.front().width);  // sizes differ, so faces do
}

}  // namespace
#endif
