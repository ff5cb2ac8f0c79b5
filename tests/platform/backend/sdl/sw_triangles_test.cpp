// Our rasteriser for textured quads must give exactly the pixels SDL's software renderer gives
// for the same triangles: SDL itself draws the reference on the same kind of target.
#ifdef CRICKET_HAVE_SDL
#include "platform/backend/sdl/sw_triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Draws the same quad with SwTriangles and with SDL_RenderGeometry and compares the ARGB pixels.
// Same() runs the pair: ByUs() goes first, and only if it accepts the quad does BySdl() draw the
// reference. Both use the renderer, source texture and target texture that SetUp() makes, and both
// call Begin() before drawing and Read() after. One test walks through chosen edge cases, each
// marked with whether SwTriangles must take it; the other tries random quads and demands that
// nearly all are taken.
constexpr int kTargetW = 64, kTargetH = 48;
constexpr int kTexW = 37, kTexH = 23;  // odd sizes: a texel off by one shows

using Vertex = SwTriangles::Vertex;
using Color = SwTriangles::Color;

class SwTrianglesTest : public ::testing::Test {
 protected:
  // A failed ASSERT ends this early, but gtest still runs TearDown, which is why the handles are
  // checked for null there.
  void SetUp() override {
    // The surface is only there to give the software renderer something to be created on; the
    // quads go to target_.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kTexW, kTexH);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                kTargetW, kTargetH);
    ASSERT_TRUE(source_ && target_) << SDL_GetError();
    // Every texel different, alpha included, so a wrong texel or channel shows.
    std::vector<uint32_t> texels(static_cast<size_t>(kTexW) * kTexH);
    // Red (at most 7 * 36 = 252) tells the columns apart and green (at most 11 * 22 = 242) the
    // rows, neither wrapping. Alpha does wrap: column 23 has 247 and column 24 has 0, so clear
    // texels are covered too.
    for (int y = 0; y < kTexH; ++y)
      for (int x = 0; x < kTexW; ++x)
        texels[static_cast<size_t>(y) * kTexW + x] =
            (static_cast<uint32_t>(40 + 9 * x) & 255) << 24 | static_cast<uint32_t>(7 * x) << 16 |
            static_cast<uint32_t>(11 * y) << 8 | static_cast<uint32_t>((x * y) & 255);
    // The pitch is in bytes: 37 texels of 4 bytes make 148.
    ASSERT_EQ(SDL_UpdateTexture(source_, nullptr, texels.data(), kTexW * 4), 0);
  }
  void TearDown() override {
    triangles_.Release();
    // Destroying a renderer that still draws into a texture makes SDL set an error, and the
    // per-thread buffer it keeps errors in is never freed (the leak check sees it).
    if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
    // This frees source_ and target_ as well, so they are not destroyed one by one. The surface
    // goes last because the renderer was made on it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // Reads whichever target is current, so Begin() must have run before. The result is row by row,
  // 64 pixels to a row.
  std::vector<uint32_t> Read() {
    std::vector<uint32_t> out(static_cast<size_t>(kTargetW) * kTargetH);
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                   kTargetW * 4),
              0);
    return out;
  }
  // Starting from transparent black makes pixels outside the quad compare equal, and keeps a pixel
  // one side missed from being filled by the previous drawing.
  void Begin() {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }

  // The colour travels in the vertices, so the texture's own colour and alpha mods are set to 255;
  // otherwise they would tint the reference a second time. Without blending the texel's alpha is
  // written too, and a difference in it shows.
  std::vector<uint32_t> BySdl(const Vertex (&q)[4], Color c) {
    Begin();
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = SDL_Vertex{{q[k].x, q[k].y}, {c.r, c.g, c.b, c.a}, {q[k].u, q[k].v}};
    SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source_, 255, 255, 255);
    SDL_SetTextureAlphaMod(source_, 255);
    // Both triangles share the diagonal from corner 0 to corner 2. In a quad that is no
    // parallelogram, the other diagonal would put different texels inside.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, source_, v, 4, order, 6);
    return Read();
  }
  // Empty when ours leaves the quad to SDL.
  std::vector<uint32_t> ByUs(const Vertex (&q)[4], Color c) {
    Begin();
    // An accepted quad gives 64 * 48 = 3072 pixels even if it covers none, so an empty vector can
    // only mean a refusal.
    if (!triangles_.DrawQuadToTarget(renderer_, source_, q, c)) return {};
    return Read();
  }

  // Whether ours drew it; fails the test where it did but differs from SDL.
  bool Same(const Vertex (&q)[4], Color c, const std::string& what) {
    std::vector<uint32_t> ours = ByUs(q, c);
    if (ours.empty()) return false;
    // Our pixels were copied out already, since this clears and reuses the same target.
    std::vector<uint32_t> sdl = BySdl(q, c);
    int first = -1, count = 0;
    for (size_t i = 0; i < sdl.size(); ++i)
      if (sdl[i] != ours[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++count;
      }
    // The index turns back into a pixel: 130 is (2, 2). With no difference first stays -1, but
    // gtest builds the message only on failure, when first has been set.
    EXPECT_EQ(count, 0) << what << ": first at (" << first % kTargetW << ", " << first / kTargetW
                        << ") SDL " << std::hex << sdl[static_cast<size_t>(first)] << " ours "
                        << ours[static_cast<size_t>(first)];
    return true;
  }

  // Null until SetUp reaches each one.
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;
  SDL_Texture* target_ = nullptr;
  // One instance draws all quads of a test, so state wrongly carried from one quad to the next
  // would show as a difference.
  SwTriangles triangles_;
};

TEST_F(SwTrianglesTest, EdgeCasesMatchSdlPixelForPixel) {
  // The tint has four unequal channels, so swapped ones would show.
  const Color white, faded{255, 255, 255, 85}, tinted{200, 100, 50, 180};
  struct Case {
    const char* name;
    Vertex q[4];
    bool ours;  // false: SDL must be left to draw it
  };
  // Corners follow the outline in order, except in the bow tie, whose sides cross. The quad wholly
  // outside starts at x 68.2 on a target 64 wide and still expects true: drawing nothing is a
  // result, not a refusal.
  const Case cases[] = {
      {"ground in perspective",
       {{10.3f, 5.7f, 0, 0}, {50.2f, 8.1f, 1, 0}, {60.9f, 40.4f, 1, 1}, {2.6f, 37.5f, 0, 1}},
       true},
      {"anticlockwise",
       {{2.6f, 37.5f, 0, 1}, {60.9f, 40.4f, 1, 1}, {50.2f, 8.1f, 1, 0}, {10.3f, 5.7f, 0, 0}},
       true},
      {"corners on pixel centres and edges",
       {{4.5f, 4.5f, 0, 0}, {40, 4.5f, 1, 0}, {44, 30, 1, 1}, {4, 31, 0, 1}},
       true},
      {"thinner than a pixel",
       {{10.2f, 3.1f, 0, 0}, {10.9f, 3.4f, 1, 0}, {30.8f, 44.7f, 1, 1}, {30.1f, 44.2f, 0, 1}},
       true},
      {"smaller than a pixel",
       {{20.1f, 20.2f, 0.2f, 0.3f},
        {20.7f, 20.3f, 0.6f, 0.3f},
        {20.8f, 20.9f, 0.6f, 0.7f},
        {20.2f, 20.6f, 0.2f, 0.7f}},
       true},
      {"far larger than the target",
       {{-300.5f, -250.2f, 0, 0},
        {310.7f, -240.9f, 1, 0},
        {290.1f, 260.3f, 1, 1},
        {-280.4f, 270.8f, 0, 1}},
       true},
      // SDL's int texel numerators would overflow: its own result is no reference.
      {"so large that SDL overflows",
       {{-3000.5f, -2500.2f, 0, 0},
        {3100.7f, -2400.9f, 1, 0},
        {2900.1f, 2600.3f, 1, 1},
        {-2800.4f, 2700.8f, 0, 1}},
       false},
      {"negative coordinates, cut at the top left",
       {{-12.7f, -9.3f, 0, 0}, {30.4f, -5.1f, 1, 0}, {25.2f, 20.6f, 1, 1}, {-8.8f, 18.1f, 0, 1}},
       true},
      {"cut at the bottom right",
       {{40.3f, 30.6f, 0, 0}, {90.1f, 33.2f, 1, 0}, {85.7f, 70.4f, 1, 1}, {38.2f, 66.9f, 0, 1}},
       true},
      {"wholly outside",
       {{70.3f, 5.6f, 0, 0}, {90.1f, 8.2f, 1, 0}, {85.7f, 20.4f, 1, 1}, {68.2f, 16.9f, 0, 1}},
       true},
      {"texture flipped and partial",
       {{5.2f, 6.3f, 0.9f, 0.8f},
        {55.1f, 2.2f, 0.1f, 0.8f},
        {58.7f, 44.4f, 0.1f, 0.05f},
        {1.2f, 40.9f, 0.9f, 0.05f}},
       true},
      {"one texel row",
       {{5.2f, 6.3f, 0, 0.5f},
        {55.1f, 2.2f, 1, 0.5f},
        {58.7f, 44.4f, 1, 0.5f},
        {1.2f, 40.9f, 0, 0.5f}},
       true},
      {"bow tie",
       {{5.2f, 6.3f, 0, 0}, {58.7f, 44.4f, 1, 0}, {55.1f, 2.2f, 1, 1}, {1.2f, 40.9f, 0, 1}},
       true},
      {"flat top and bottom",
       {{15.5f, 6, 0, 0}, {45.25f, 6, 1, 0}, {60.75f, 40, 1, 1}, {3.5f, 40, 0, 1}},
       true},
      {"collapsed to a line",
       {{5.2f, 6.3f, 0, 0}, {25.2f, 16.3f, 1, 0}, {45.2f, 26.3f, 1, 1}, {35.2f, 21.3f, 0, 1}},
       true},
      {"an axis-aligned rectangle",
       {{8, 6, 0, 0}, {40, 6, 1, 0}, {40, 30, 1, 1}, {8, 30, 0, 1}},
       false},
      {"texture coordinates all at the far edge",
       {{5.2f, 6.3f, 1, 0}, {55.1f, 2.2f, 1, 0}, {58.7f, 44.4f, 1, 1}, {1.2f, 40.9f, 1, 1}},
       false},
      {"texture coordinates outside 0 to 1",
       {{5.2f, 6.3f, -0.1f, 0}, {55.1f, 2.2f, 1, 0}, {58.7f, 44.4f, 1, 1}, {1.2f, 40.9f, 0, 1}},
       false},
  };
  for (const Case& c : cases)
    for (Color color : {white, faded, tinted}) {
      const std::string what = std::string(c.name) + " in " + std::to_string(color.r) + "," +
                               std::to_string(color.g) + "," + std::to_string(color.b) + "," +
                               std::to_string(color.a);
      // Fails both when a quad marked true is refused and when one marked false is drawn;
      // differing pixels are reported inside Same().
      EXPECT_EQ(Same(c.q, color, what), c.ours) << what;
    }
}

TEST_F(SwTrianglesTest, RandomQuadsMatchSdlPixelForPixel) {
  // The fixed seed repeats the same quads on each run with the same standard library, so a quad's
  // number in a failure message is enough to find it again.
  std::mt19937 rng(12);
  // Quarter pixels often, so corners land on the pixel centres and edges the fill rule decides.
  std::uniform_real_distribution<float> pos(-30.0f, kTargetW + 30.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A coin of 0 to 3 compared with 0 comes true one time in four.
  std::uniform_int_distribution<int> byte(0, 255), coin(0, 3);
  int drawn = 0;
  constexpr int kQuads = 1500;
  for (int i = 0; i < kQuads; ++i) {
    Vertex q[4];
    for (Vertex& v : q) {
      // Scaling y by 48 / 64 gives about -22.5 to 70.5, so quads overhang the target on all sides.
      v = {pos(rng), pos(rng) * kTargetH / kTargetW, unit(rng), unit(rng)};
      // The cast cuts towards zero: 10.3 becomes 41 / 4 = 10.25, and -10.3 becomes -10.25.
      if (coin(rng) == 0) v.x = static_cast<float>(static_cast<int>(v.x * 4)) / 4;
      if (coin(rng) == 0) v.y = static_cast<float>(static_cast<int>(v.y * 4)) / 4;
      // Sets u to exactly 0 or 1, ends the plain random draw would hardly ever hit.
      if (coin(rng) == 0) v.u = static_cast<float>(coin(rng) & 1);
    }
    Color c;
    // A quarter of the quads get a random colour, three sixteenths only a random alpha, and the
    // rest keep the default.
    if (coin(rng) == 0)
      c = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
           static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
    else if (coin(rng) == 0)
      c.a = static_cast<uint8_t>(byte(rng));
    drawn += Same(q, c, "random quad " + std::to_string(i)) ? 1 : 0;
    // Stops at the first bad quad instead of filling the log with more.
    if (HasFailure()) break;
  }
  // Most must be ours, or the comparison says little.
  EXPECT_GT(drawn, kQuads * 9 / 10);
}

}  // namespace
#endif
