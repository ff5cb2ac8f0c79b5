// Drawing only the part of a picture that shows must give exactly SDL's pixels: the scaler
// against SDL's own on whole pictures and parts of them, and the software device drawing scaled
// and perspective quads that reach past the output or its clip against SDL drawing each whole.
#ifdef CRICKET_HAVE_SDL
#include "platform/backend/sdl/linear_stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/render/render_list.h"

namespace {

std::vector<uint32_t> Noise(size_t n, uint32_t seed) {
  std::vector<uint32_t> v(n);
  for (uint32_t& p : v) p = seed = seed * 1664525u + 1013904223u;
  return v;
}

TEST(LinearStretchTest, EveryPartOfAScaledPictureHasSdlsPixels) {
  const auto rounding = LinearStretch::SdlRounding();
  ASSERT_TRUE(rounding.has_value()) << "neither rounding matches this SDL's scaler";
  struct Size {
    int sw, sh, dw, dh;
  };
  // Up, down, one way up and the other down, nearly 1:1, two texels, a large ratio, odd sizes
  // whose steps do not divide evenly, and the field's tiles seen close up.
  const Size sizes[] = {{8, 8, 16, 16},   {16, 16, 8, 8},     {9, 30, 31, 7},
                        {64, 48, 65, 47}, {2, 2, 37, 23},     {3, 40, 200, 3},
                        {13, 11, 1, 1},   {57, 33, 111, 203}, {854, 598, 1166, 817}};
  uint32_t seed = 7;
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) +
                 "x" + std::to_string(s.dh));
    const std::vector<uint32_t> src = Noise(static_cast<size_t>(s.sw) * s.sh, ++seed);
    const std::vector<uint32_t> sdl = LinearStretch::SdlStretch(src, s.sw, s.sh, s.dw, s.dh);
    ASSERT_EQ(sdl.size(), static_cast<size_t>(s.dw) * s.dh);
    LinearStretch mine;
    ASSERT_TRUE(mine.Set(s.sw, s.sh, s.dw, s.dh));
    // The whole, the corners and edges (where SDL pads), a middle, a column, a row, a pixel.
    struct Part {
      int x, y, w, h;
    };
    const Part parts[] = {{0, 0, s.dw, s.dh},
                          {0, 0, (s.dw + 1) / 2, (s.dh + 1) / 2},
                          {s.dw / 2, s.dh / 2, s.dw - s.dw / 2, s.dh - s.dh / 2},
                          {s.dw / 3, s.dh / 4, (s.dw + 2) / 3, (s.dh + 1) / 2},
                          {s.dw - 1, 0, 1, s.dh},
                          {0, s.dh - 1, s.dw, 1},
                          {s.dw / 2, s.dh / 2, 1, 1}};
    for (const Part& p : parts) {
      SCOPED_TRACE("part at " + std::to_string(p.x) + "," + std::to_string(p.y));
      // Rows wider than the part, so that a write past its right edge shows.
      const int pitch = p.w + 3;
      std::vector<uint32_t> out(static_cast<size_t>(pitch) * p.h, 0xdeadbeef);
      mine.Draw(src.data(), s.sw * 4, p.x, p.y, p.w, p.h, out.data(), pitch * 4, *rounding);
      int wrong = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < pitch; ++x) {
          const uint32_t want =
              x < p.w ? sdl[static_cast<size_t>(p.y + y) * s.dw + p.x + x] : 0xdeadbeef;
          wrong += out[static_cast<size_t>(y) * pitch + x] != want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

DeviceVertex V(float x, float y, float u, float v, Color32 c = Color32(255, 255, 255, 255)) {
  DeviceVertex d;
  d.x = x, d.y = y, d.u = u, d.v = v, d.color = c;
  return d;
}

TEST(LinearStretchTest, QuadsShowingInPartMatchSdlDrawingThemWhole) {
  constexpr int kW = 200, kH = 150;
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  const Color32 white(255, 255, 255, 255), tint(255, 140, 70, 210);
  struct Case {
    const char* name;
    bool opaque;  // the texture's texels
    int blend;
    float x0, y0, x1, y1;  // the quad, device pixels
    Color32 color;
    bool clip;       // drawn under a clip inside the output
    float skew = 0;  // the top corners moved in: a figure in perspective
  };
  const std::vector<Case> cases = {
      {"opaque, past every edge", true, kBlendOpaque, -37.3f, -20.6f, 260.2f, 190.4f, white, false},
      {"translucent, past the left and top", false, kBlendAlpha, -50, -31, 120, 90, white, false},
      {"translucent, tinted, past the right", false, kBlendAlpha, 90, -40, 330, 200, tint, false},
      {"tinted, small enough for copies", false, kBlendAlpha, 120, 80, 230, 170, tint, false},
      {"added, past the bottom", true, kBlendAdditive, 10, 60, 180, 240, white, false},
      {"inside, under a clip", false, kBlendAlpha, 20, 15, 170, 140, white, true},
      {"past the edges, under a clip", true, kBlendOpaque, -80, -60, 300, 230, white, true},
      {"in perspective, past the bottom right", false, kBlendAlpha, 120.4f, 70.2f, 231.7f, 183.6f,
       white, false, 9.3f},
      {"in perspective, larger than the output", false, kBlendAlpha, 20.4f, 30.2f, 251.7f, 263.6f,
       white, false, 14.1f},
      {"in perspective, tinted, under a clip", false, kBlendAlpha, 60.4f, 40.2f, 171.7f, 133.6f,
       tint, true, 7.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenRenderer parts(kW, kH), whole(kW, kH);
    static_cast<SdlRenderDevice&>(whole.device()).SetShownPartsOnly(false);
    std::vector<uint32_t> texels = Noise(size_t{47} * 31, 99);
    std::vector<uint8_t> rgba(texels.size() * 4);
    for (size_t i = 0; i < texels.size(); ++i)
      for (int b = 0; b < 4; ++b) rgba[i * 4 + b] = static_cast<uint8_t>(texels[i] >> (8 * b));
    if (c.opaque)
      for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    std::vector<Bitmap> pictures[2];
    for (OffscreenRenderer* r : {&parts, &whole}) {
      RenderDevice& d = r->device();
      const int tex = d.CreateTexture(47, 31, true);
      d.UpdateTexture(tex, rgba.data());
      const DeviceVertex corners[4] = {V(c.x0 + c.skew, c.y0, 0, 0, c.color),
                                       V(c.x1 - c.skew, c.y0, 1, 0, c.color),
                                       V(c.x1, c.y1, 1, 1, c.color), V(c.x0, c.y1, 0, 1, c.color)};
      // A few frames: drawn first, then from a prepared copy where one is kept.
      for (int frame = 0; frame < 4; ++frame) {
        d.SetClip(nullptr);
        d.Clear(Color32(30, 60, 140, 255));
        const Rect clip(33, 21, 120, 97);
        d.SetClip(c.clip ? &clip : nullptr);
        d.DrawTriangles(tex, c.blend, corners, 4, quad, 6);
        d.SetClip(nullptr);
        pictures[r == &whole].push_back(d.ReadPixels());
        d.Present();
      }
    }
    for (size_t f = 0; f < pictures[0].size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      ASSERT_EQ(pictures[0][f].rgba.size(), pictures[1][f].rgba.size());
      size_t wrong = 0;
      for (size_t i = 0; i < pictures[0][f].rgba.size(); ++i)
        wrong += pictures[0][f].rgba[i] != pictures[1][f].rgba[i];
      EXPECT_EQ(wrong, 0u);
    }
  }
}

}  // namespace
#endif
