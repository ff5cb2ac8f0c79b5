// The SDL device: only a few font faces stay open, and a face closed and opened again measures
// and draws as the first one did; art decodes ahead only where pictures are drawn.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <string>
#include <vector>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/core/log.h"
#include "platform/render/render_list.h"
#include "platform/render/texture.h"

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

TEST(SdlRenderDeviceTest, ArtDecodesAheadWhileAWindowExistsAndOffScreenFromTheFirstPicture) {
  ASSERT_FALSE(Texture2D::decodingAhead());
  {
    OffscreenRenderer r(32, 32);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(Texture2D::decodingAhead()) << "a headless run that never takes a picture";
    r.Draw(RenderList());
    EXPECT_TRUE(Texture2D::decodingAhead());
    r.Resize(48, 48);  // a new device, which has drawn nothing yet
    EXPECT_FALSE(Texture2D::decodingAhead());
    r.Draw(RenderList());
    EXPECT_TRUE(Texture2D::decodingAhead());
  }
  EXPECT_FALSE(Texture2D::decodingAhead());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetStderr(false);
  SdlWindowOptions o;
  o.width = 32;
  o.height = 32;
  o.hidden = true;
  std::string error;
  std::unique_ptr<SdlBackend> window = SdlBackend::Create(o, &error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_TRUE(Texture2D::decodingAhead()) << "a window draws from its first frame";
  window.reset();
  Log::SetStderr(true);
  EXPECT_FALSE(Texture2D::decodingAhead());
}

}  // namespace
#endif
