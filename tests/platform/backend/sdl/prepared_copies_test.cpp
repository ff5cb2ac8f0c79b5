// The software renderer's prepared copies: once a draw repeats, it is served from a copy made
// for its size, colour and shape. The picture must not change when that happens, and a copy
// must never outlive what it was made from.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/render/render_list.h"

namespace {

// The corner positions in these tests are laid out for this canvas size.
constexpr int kW = 160, kH = 120;

// Rows run from the top, four bytes a pixel in red, green, blue, alpha order, with no padding
// between rows.
struct Texture {
  int w, h;
  std::vector<uint8_t> rgba;
};

// Colour changes along x and y, with alpha from half to full: scaling, flipping and blending
// mistakes all show.
Texture Gradient(int w, int h, bool opaque) {
  Texture t{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = t.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      // The max keeps a one-pixel-wide texture from dividing by zero. At 64 wide, red runs from 0
      // at x = 0 through 125 at x = 31 to 255 at x = 63, while alpha there is 128, 190 and 255.
      p[0] = static_cast<uint8_t>(255 * x / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(255 * y / std::max(1, h - 1));
      p[2] = 90;
      p[3] = opaque ? 255 : static_cast<uint8_t>(128 + 127 * x / std::max(1, w - 1));
    }
  return t;
}

DeviceVertex V(float x, float y, float u, float v, Color32 c = Color32(255, 255, 255, 255)) {
  DeviceVertex d;
  d.x = x, d.y = y, d.u = u, d.v = v, d.color = c;
  return d;
}

// Two triangles sharing the diagonal from corner 0 to corner 2, so corners must be given in order
// around the quad.
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

// One draw to repeat. For an untextured case the texture coordinates are left at zero and only the
// vertex colour counts.
struct Case {
  const char* name;
  bool textured;
  bool opaqueTexture;
  int blend;
  std::vector<DeviceVertex> corners;  // top-left, top-right, bottom-right, bottom-left
};

class PreparedCopiesTest : public ::testing::Test {
 protected:
  OffscreenRenderer r{kW, kH};
  // Looked up afresh on each call, because resizing the renderer replaces the device and a stored
  // reference would go stale. The cast gives access to the count of prepared copies.
  SdlRenderDevice& device() { return static_cast<SdlRenderDevice&>(r.device()); }

  // The id belongs to the current device, so upload again after a resize.
  int Upload(const Texture& t, bool smooth = true) {
    int id = device().CreateTexture(t.w, t.h, smooth);
    device().UpdateTexture(id, t.rgba.data());
    return id;
  }

  // A two-tone background under the draw, then the picture.
  Bitmap Frame(int texture, int blend, const std::vector<DeviceVertex>& corners) {
    RenderDevice& d = r.device();
    d.SetClip(nullptr);
    d.Clear(Color32(20, 40, 160, 255));
    // The right half, from x = 80, is yellow over the blue clear colour, so a blending mistake
    // shows against two different backgrounds. This opaque fill repeats in each frame as well, yet
    // it adds no copy of its own: the cases expecting zero copies depend on that.
    std::vector<DeviceVertex> right = {V(kW / 2, 0, 0, 0), V(kW, 0, 0, 0), V(kW, kH, 0, 0),
                                       V(kW / 2, kH, 0, 0)};
    for (auto& v : right) v.color = Color32(230, 210, 40, 255);
    d.DrawTriangles(0, kBlendOpaque, right.data(), 4, kQuad, 6);
    d.DrawTriangles(texture, blend, corners.data(), static_cast<int>(corners.size()), kQuad, 6);
    // The pixels are read before Present, since SDL does not promise the back buffer's contents
    // afterwards.
    Bitmap img = d.ReadPixels();
    d.Present();
    return img;
  }

  // The largest gap in a single channel, alpha included. Both pictures must have the same size, as
  // the second is indexed by the first one's length.
  static int MaxDifference(const Bitmap& a, const Bitmap& b) {
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
      worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
  }
};

TEST_F(PreparedCopiesTest, RepeatedDrawsLookTheSameOnceServedFromCopies) {
  const Color32 tint(255, 120, 60, 200);
  const std::vector<Case> cases = {
      {"scaled up",
       true,
       false,
       kBlendAlpha,
       {V(10, 10, 0, 0), V(150, 10, 1, 0), V(150, 100, 1, 1), V(10, 100, 0, 1)}},
      {"scaled down and tinted",
       true,
       false,
       kBlendAlpha,
       {V(30, 20, 0, 0, tint), V(60, 20, 1, 0, tint), V(60, 35, 1, 1, tint),
        V(30, 35, 0, 1, tint)}},
      {"flipped, same size",
       true,
       false,
       kBlendAlpha,
       {V(20, 30, 1, 0), V(84, 30, 0, 0), V(84, 78, 0, 1), V(20, 78, 1, 1)}},
      {"same size, tinted",
       true,
       false,
       kBlendAlpha,
       {V(40, 40, 0, 0, tint), V(104, 40, 1, 0, tint), V(104, 88, 1, 1, tint),
        V(40, 88, 0, 1, tint)}},
      {"opaque and scaled, added",
       true,
       true,
       kBlendAdditive,
       {V(5, 5, 0, 0), V(120, 5, 1, 0), V(120, 90, 1, 1), V(5, 90, 0, 1)}},
      {"opaque and scaled, covering",
       true,
       true,
       kBlendAlpha,
       {V(0, 0, 0, 0), V(kW, 0, 1, 0), V(kW, kH, 1, 1), V(0, kH, 0, 1)}},
      {"opaque, scaled past the screen's edges",
       true,
       true,
       kBlendAlpha,
       {V(-20, -10, 0, 0), V(180, -10, 1, 0), V(180, 130, 1, 1), V(-20, 130, 0, 1)}},
      {"in perspective",
       true,
       false,
       kBlendAlpha,
       {V(52.3f, 12.6f, 0, 0), V(107.8f, 12.6f, 1, 0), V(112.4f, 96.2f, 1, 1),
        V(47.1f, 96.2f, 0, 1)}},
      {"in perspective, tinted",
       true,
       false,
       kBlendAlpha,
       {V(52.3f, 12.6f, 0, 0, tint), V(107.8f, 12.6f, 1, 0, tint), V(112.4f, 96.2f, 1, 1, tint),
        V(47.1f, 96.2f, 0, 1, tint)}},
      {"blended fill",
       false,
       false,
       kBlendAlpha,
       {V(15, 25, 0, 0, tint), V(145, 25, 0, 0, tint), V(145, 70, 0, 0, tint),
        V(15, 70, 0, 0, tint)}},
      {"invisible fill",
       false,
       false,
       kBlendAlpha,
       {V(0, 0, 0, 0, Color32(255, 0, 0, 0)), V(kW, 0, 0, 0, Color32(255, 0, 0, 0)),
        V(kW, kH, 0, 0, Color32(255, 0, 0, 0)), V(0, kH, 0, 0, Color32(255, 0, 0, 0))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going through a width of 161 makes the second call a real change of size. The upload has to
    // come after both, and copies from the previous case cannot affect the count below.
    r.Resize(kW + 1, kH);  // a fresh device for each case
    r.Resize(kW, kH);
    int tex = c.textured ? Upload(Gradient(64, 48, c.opaqueTexture)) : 0;
    Bitmap first = Frame(tex, c.blend, c.corners);
    Frame(tex, c.blend, c.corners);  // the copy is made
    Bitmap served = Frame(tex, c.blend, c.corners);
    ASSERT_EQ(first.rgba.size(), served.rgba.size());
    // A copy may be rounded differently from the direct drawing, so up to 3 steps out of 255 are
    // allowed per channel.
    EXPECT_LE(MaxDifference(first, served), 3);
    // Nothing to see, or larger than the screen: no copy is kept.
    if (std::string(c.name) == "invisible fill" ||
        std::string(c.name) == "opaque, scaled past the screen's edges") {
      // These two cases are picked by name, so renaming one in the table would send it to the
      // other branch. The oversized one covers 200 x 140 on a 160 x 120 screen, whereas the case
      // that covers the screen exactly does keep a copy.
      EXPECT_EQ(device().preparedCopies(), 0);
    } else {
      EXPECT_GE(device().preparedCopies(), 1);
    }
  }
}

TEST_F(PreparedCopiesTest, AChangedTextureIsNeverDrawnFromAnOldCopy) {
  Texture red{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
  // Sets red and alpha in each pixel and leaves green and blue at zero, giving solid red.
  for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = 255, red.rgba[i + 3] = 255;
  Texture green = red;
  for (size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i] = 0, green.rgba[i + 1] = 255;
  int tex = Upload(red);
  const std::vector<DeviceVertex> quad = {V(10, 10, 0, 0), V(90, 10, 1, 0), V(90, 90, 1, 1),
                                          V(10, 90, 0, 1)};
  // Three identical frames, so the draw has repeated often enough for its copy to exist.
  for (int i = 0; i < 3; ++i) Frame(tex, kBlendAlpha, quad);
  ASSERT_EQ(device().preparedCopies(), 1);
  device().UpdateTexture(tex, green.rgba.data());
  // The update itself discards the copy, without waiting for the next draw.
  EXPECT_EQ(device().preparedCopies(), 0);
  Bitmap img = Frame(tex, kBlendAlpha, quad);
  // Pixel (50, 50) starts at byte (50 * 160 + 50) * 4 = 32200. It lies well inside the quad, so an
  // old copy would show as red here.
  const uint8_t* p = img.rgba.data() + (50 * kW + 50) * 4;
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 255);
  device().DestroyTexture(tex);
  EXPECT_EQ(device().preparedCopies(), 0);
}

TEST_F(PreparedCopiesTest, ADrawThatChangesEveryFrameMakesNoCopies) {
  int tex = Upload(Gradient(32, 32, false));
  for (int i = 0; i < 20; ++i) {
    // The side grows from 20 to 77 pixels over the 20 frames, so no two draws share a size and a
    // copy would never be used again. The quad stays on the screen throughout, which rules out the
    // size limit as the reason for the zero.
    float s = 20.0f + 3.0f * i;  // a ball coming closer
    Frame(tex, kBlendAlpha,
          {V(10, 10, 0, 0), V(10 + s, 10, 1, 0), V(10 + s, 10 + s, 1, 1), V(10, 10 + s, 0, 1)});
  }
  EXPECT_EQ(device().preparedCopies(), 0);
}

}  // namespace
#endif
