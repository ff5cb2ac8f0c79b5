// The SDL device: only a few font faces stay open, and a face closed and opened again measures
// and draws as the first one did; art decodes ahead only where pictures are drawn; the clear
// pages of a texture go back to the system.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <string>
#include <vector>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/core/engine_fixture.h"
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

// A rectangle whose texture coordinates fall between texels (a scrolled, repeating strip)
// shows the texel nearest each pixel's centre, blended over what is under it, and a clip only
// cuts it.
TEST(SdlRenderDeviceTest, RectangleBetweenTexelsShowsTheTexelAtEachPixelCentre) {
  OffscreenRenderer r(40, 8);
  ASSERT_TRUE(r.ok());
  RenderDevice& device = r.device();
  // Four texels in a row: red, green, blue and half-transparent white.
  const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const int tex = device.CreateTexture(4, 1, false);
  ASSERT_GT(tex, 0);
  device.UpdateTexture(tex, texels);
  // u from half a texel in to half a texel short: 3 texels over 40 pixels.
  const float u0 = 0.125f, u1 = 0.875f;
  const Color32 white(255, 255, 255, 255);
  const DeviceVertex v[4] = {
      {0, 2, u0, 0, white}, {40, 2, u1, 0, white}, {40, 6, u1, 1, white}, {0, 6, u0, 1, white}};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "clipped" : "whole");
    device.SetClip(nullptr);
    device.Clear(Color32(0, 0, 0, 255));
    const Rect clip(10, 0, 20, 8);
    device.SetClip(clipped ? &clip : nullptr);
    device.DrawTriangles(tex, kBlendAlpha, v, 4, quad, 6);
    Bitmap img = device.ReadPixels();
    ASSERT_EQ(img.width, 40);
    for (int x = 0; x < 40; ++x) {
      const bool drawn = !clipped || (x >= 10 && x < 30);
      const int texel = static_cast<int>(std::floor(0.5f + 3.0f * (x + 0.5f) / 40.0f));
      for (int y : {1, 3, 6}) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 40 + x) * 4];
        const bool inside = drawn && y >= 2 && y < 6;
        int want[3] = {0, 0, 0};
        if (inside && texel < 3) want[texel] = 255;
        if (inside && texel == 3) want[0] = want[1] = want[2] = 128;
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(p[c], want[c], 1) << "pixel (" << x << ", " << y << ") channel " << c;
      }
    }
  }
  device.DestroyTexture(tex);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Resident anonymous memory as the page tables show it (exact, unlike the counters in status).
size_t AnonymousBytes() {
  std::ifstream f("/proc/self/smaps_rollup");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("Anonymous:", 0) == 0) return std::stoul(line.substr(10)) * 1024;
  return 0;
}

// A sheet of figures is mostly clear: the pages of its texture that hold only transparent black
// go back to the system once uploaded, whole or in bands, and it still draws texel for texel
// what was uploaded, clear texels that keep a colour included.
TEST(SdlRenderDeviceTest, ClearPagesOfATextureGoBackAndItDrawsTheSame) {
  constexpr int kW = 1024, kH = 1024;  // 4 MiB, the top three quarters clear
  constexpr size_t kRow = size_t{kW} * 4;
  std::vector<uint8_t> rgba(kRow * kH, 0);
  for (int y = kH * 3 / 4; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &rgba[y * kRow + x * 4];
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 7;
      p[3] = static_cast<uint8_t>(x % 3 == 0 ? 0 : 255);  // some clear, with a colour
    }
  // Lone texels in the clear part: a clear one with a colour, an all but clear black one and a
  // translucent one at the end of a row.
  rgba[100 * kRow + 7 * 4 + 0] = 9;
  rgba[500 * kRow + 1000 * 4 + 3] = 1;
  rgba[3 * kRow - 1] = 200;
  for (bool banded : {false, true}) {
    SCOPED_TRACE(banded ? "in bands of rows" : "whole");
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.ok());
    RenderDevice& device = r.device();
    const int tex = device.CreateTexture(kW, kH, false);
    ASSERT_GT(tex, 0);
    const size_t made = AnonymousBytes();  // the texture, cleared when made, is resident
    if (banded) {
      ASSERT_TRUE(device.UpdateTextureRows(tex, 0, 0, nullptr));
      for (int y = 0; y < kH; y += 100)
        device.UpdateTextureRows(tex, y, std::min(100, kH - y), &rgba[y * kRow]);
    } else {
      device.UpdateTexture(tex, rgba.data());
    }
    const size_t uploaded = AnonymousBytes();
    EXPECT_GT(made, uploaded + (size_t{2} << 20)) << "about 3 MiB of clear pages go back";
    const Color32 white(255, 255, 255, 255);
    const float w = kW, h = kH;
    const DeviceVertex v[4] = {
        {0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {w, h, 1, 1, white}, {0, h, 0, 1, white}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    device.Clear(Color32(10, 20, 30, 255));
    device.DrawTriangles(tex, kBlendOpaque, v, 4, quad, 6);  // texels as they are, alpha too
    Bitmap img = device.ReadPixels();
    ASSERT_EQ(img.rgba.size(), rgba.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < rgba.size(); ++i)
      if (img.rgba[i] != rgba[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at texel (" << first / 4 % kW << ", " << first / kRow << ")";
    device.DestroyTexture(tex);
  }
}
#endif

class SdlTextureUploadTest : public EngineTest {};

// A texture larger than the band the drawer uploads at a time: every band lands in its rows,
// the bottom texture row at the bottom, and a single clear texel in the first band uploaded or
// the last still makes the texture blend.
TEST_F(SdlTextureUploadTest, BandsOfRowsMakeTheWholePictureAndItsOpacity) {
  constexpr int kW = 256, kH = 512;  // 512 KiB of pixels: more than one band
  // Texture rows run from the bottom: the last one is the picture's top, uploaded first.
  for (int clearRow : {kH - 1, 0}) {
    SCOPED_TRACE("clear texel in texture row " + std::to_string(clearRow));
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.ok());
    Texture2D* tex = Texture2D::Create(kW, kH);
    std::vector<Color32> pixels(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        pixels[static_cast<size_t>(y) * kW + x] =
            y < kH / 2 ? Color32(0, 255, 0, 255) : Color32(255, 0, 0, 255);
    pixels[static_cast<size_t>(clearRow) * kW + 5] = Color32(0, 0, 0, 0);
    tex->SetPixels32(pixels);
    tex->Apply();
    RenderList list;
    list.screenWidth = kW;
    list.screenHeight = kH;
    CameraPass pass;
    pass.pixelRect = Rect(0, 0, kW, kH);
    pass.clearFlags = CameraClearFlags::SolidColor;
    pass.backgroundColor = Color(0, 0, 1, 1);
    DrawItem item;
    item.batch.texture = tex;
    item.batch.blend = kBlendAlpha;
    const Color32 white(255, 255, 255, 255);
    const float w = kW, h = kH;
    item.batch.vertices = {{{0, 0}, {0, 0}, white},
                           {{0, h}, {0, 1}, white},
                           {{w, h}, {1, 1}, white},
                           {{w, 0}, {1, 0}, white}};
    item.batch.indices = {0, 1, 2, 0, 2, 3};
    pass.items.push_back(item);
    list.cameras.push_back(pass);
    r.drawer().composeLayers = false;
    Bitmap img = r.Draw(list);
    ASSERT_EQ(img.width, kW);
    auto at = [&](int x, int y) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kW + x) * 4];
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const int clearY = kH - 1 - clearRow;                         // picture rows from the top
    EXPECT_EQ(at(10, 10), (std::array<int, 3>{255, 0, 0}));       // the texture's top rows
    EXPECT_EQ(at(10, kH - 10), (std::array<int, 3>{0, 255, 0}));  // and its bottom ones
    EXPECT_EQ(at(5, clearY), (std::array<int, 3>{0, 0, 255}));    // the clear texel: blended
    Object::Destroy(tex);
  }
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
