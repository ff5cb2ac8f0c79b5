// Pictures drawn by SDL's software renderer off screen: no display or video driver needed.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/ui_text_helper.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace {

struct Px {
  uint8_t r, g, b, a;
};

// Rows count down from the top, whereas world and interface coordinates count up. The point must
// lie inside the picture, as nothing here checks it.
Px At(const Bitmap& img, int x, int y) {  // y from the top
  const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Alpha is ignored, and the tolerance applies to each channel separately to absorb rounding.
bool Same(Px p, int r, int g, int b, int tolerance = 2) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

class SdlPictureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(640, 360);
  }

  // Orthographic, 5 units half height, dark blue background.
  Camera* MakeCamera() {
    // The camera stands at z = -10 so that sprites at z = 0 are in front of it. Its background
    // comes out as (0, 0, 128), the colour FindInk treats as empty.
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->localPosition = Vector3(0, 0, -10);
    Camera* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0, 0, 0.5f, 1);
    return c;
  }

  // The pivot is the middle of the texture, so the given position is the centre of the drawn
  // sprite.
  SpriteRenderer* MakeSprite(Texture2D* tex, Vector3 pos, float ppu = 10) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform()->localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(
        tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
        Vector2(0.5f, 0.5f), ppu);
    return sr;
  }

  static Texture2D* Solid(int w, int h, Color c) {
    Texture2D* t = Texture2D::Create(w, h);
    // Point filtering keeps texel edges hard, so a sample near an edge is not mixed with its
    // neighbour.
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return t;
  }

  Text* MakeText(const std::string& s, Vector2 aMin, Vector2 aMax, Vector2 oMin, Vector2 oMax,
                 TextAnchor alignment = TextAnchor::UpperLeft) {
    // The canvas is created on first use and shared by later texts in the same test.
    if (!canvas) canvas = MakeUiCanvas();
    return MakeUiText(canvas, s, aMin, aMax, oMin, oMax, 24, Color(1, 1, 0, 1), alignment);
  }

  // Pixels that are neither the background nor `except`, with their bounding box.
  struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides. With no ink the
    // count is 0 and the box means nothing.
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  };
  static Ink FindInk(const Bitmap& img, Rect exceptTopLeft = Rect()) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // Tests the pixel's centre, so a pixel half covered by the edge is not counted twice. The
        // default rectangle is empty and leaves nothing out.
        if (exceptTopLeft.Contains(Vector2(x + 0.5f, y + 0.5f))) continue;
        if (Same(At(img, x, y), 0, 0, 128, 8)) continue;
        ++ink.count;
        ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
        ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
      }
    return ink;
  }

  GameObject* canvas = nullptr;
};

TEST_F(SdlPictureTest, CameraSpriteAndTextMakeAPictureWithTextInsideItsRectangle) {
  MakeCamera();
  // 20 x 20 pixels at 10 per unit = 2 units = 72 screen pixels (36 per unit at 360 high).
  MakeSprite(Solid(20, 20, Color(1, 0, 0, 1)), Vector3(0, 0, 0));
  // Anchored to the top left corner: 20 to 300 across and 20 to 80 down, clear of the sprite in
  // the middle.
  Text* label = MakeText("Hello cricket", {0, 1}, {0, 1}, {20, -80}, {300, -20});
  Step();

  OffscreenRenderer r(640, 360);
  ASSERT_TRUE(r.ok());
  Bitmap img = r.Capture();
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 360);
  EXPECT_TRUE(Same(At(img, 5, 350), 0, 0, 128));    // background
  EXPECT_TRUE(Same(At(img, 320, 180), 255, 0, 0));  // sprite centre
  // The sprite reaches 36 pixels from the centre, so 34 is still red and 40 is already background.
  EXPECT_TRUE(Same(At(img, 320 - 34, 180 + 34), 255, 0, 0));
  EXPECT_TRUE(Same(At(img, 320 - 40, 180), 0, 0, 128));  // just beside it

  // 74 pixels instead of 72 leaves a pixel of margin on each side, so a soft sprite edge is not
  // taken for text.
  Rect sprite(320 - 37, 180 - 37, 74, 74);
  Ink ink = FindInk(img, sprite);
  Rect tr = UiTextRect(label);
  ASSERT_GT(ink.count, 100) << "no text drawn";
  EXPECT_GE(ink.x0, tr.x);
  EXPECT_LE(ink.x1, tr.xMax());
  // The text rectangle measures y from the bottom, so its upper edge, yMax, becomes the smallest
  // row in the picture.
  EXPECT_GE(ink.y0, 360 - tr.yMax());
  EXPECT_LE(ink.y1, 360 - tr.y);
  // Yellow glyph cores.
  int yellow = 0;
  for (int y = ink.y0; y <= ink.y1; ++y)
    for (int x = ink.x0; x <= ink.x1; ++x) yellow += Same(At(img, x, y), 255, 255, 0, 10);
  EXPECT_GT(yellow, 30);
}

TEST_F(SdlPictureTest, KitColoursReplaceKeysKeepingShade) {
  MakeCamera();
  Texture2D* tex = Texture2D::Create(4, 2);
  tex->filterMode = FilterMode::Point;
  const Color keys[4] = {Color(1, 0, 1), Color(0, 0.4f, 0.4f), Color(0.8f, 0.4f, 0),
                         Color(0.3f, 0.6f, 0.9f)};
  // Each column holds one colour in both rows, so it does not matter that the samples below fall
  // on the seam between the rows.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) tex->SetPixel(x, y, keys[x]);
  tex->Apply();
  SpriteRenderer* sr = MakeSprite(tex, Vector3(0, 0, 0), 1);  // 4 x 2 units: 36 pixels a texel
  Material* kit = Material::Create();
  kit->SetColor("_Primary", Color(0, 1, 0, 1));
  kit->SetColor("_Secondary", Color(1, 1, 1, 1));
  kit->SetColor("_Skin", Color(1, 0.8f, 0.6f, 1));
  sr->sharedMaterial = kit;
  Step();

  OffscreenRenderer r(640, 360);
  Bitmap img = r.Capture();
  // The sprite is 4 * 36 = 144 pixels wide and starts at 320 - 72 = 248, so the texel centres are
  // at x = 266, 302, 338 and 374.
  auto texel = [&](int x) { return At(img, 320 - 72 + 36 * x + 18, 180); };
  EXPECT_TRUE(Same(texel(0), 0, 255, 0));      // primary at full shade
  EXPECT_TRUE(Same(texel(1), 102, 102, 102));  // white at shade 102/255
  // The key's brightest channel, 0.8 * 255 = 204, scales the skin colour: 204 * 1, 204 * 0.8 = 163
  // and 204 * 0.6 = 122.
  EXPECT_TRUE(Same(texel(2), 204, 163, 122));  // skin at shade 204/255
  EXPECT_TRUE(Same(texel(3), 77, 153, 230));   // not a key colour
  EXPECT_EQ(r.drawer().stats().textureUploads, 1);

  // Without the material the key colours show as painted.
  sr->sharedMaterial = nullptr;
  // Capture draws the scene as it stands, so the change of material shows without another Step.
  Bitmap plain = r.Capture();
  EXPECT_TRUE(Same(At(plain, 320 - 72 + 18, 180), 255, 0, 255));
}

TEST_F(SdlPictureTest, PortraitResizeKeepsWrappedTextInsideTheScreen) {
  MakeCamera();
  const std::string s = "Tap left or right of the batter to play the ball and score runs";
  // Stretched across the screen with 20 pixels free on each side, so the line width drops from 600
  // pixels to 320 after the resize.
  MakeText(s, {0, 1}, {1, 1}, {20, -300}, {-20, -20}, TextAnchor::UpperCenter);
  OffscreenRenderer r(640, 360);
  Step();
  Bitmap wide = r.Capture();
  Ink landscape = FindInk(wide);

  Screen::SetSize(360, 640);
  Step();
  Bitmap tall = r.Capture();
  ASSERT_EQ(tall.width, 360);
  ASSERT_EQ(tall.height, 640);
  Ink portrait = FindInk(tall);
  ASSERT_GT(portrait.count, 200);
  EXPECT_GE(portrait.x0, 20);
  // 360 - 20 = 340 is the right edge of the text rectangle on the narrow screen.
  EXPECT_LE(portrait.x1, 340);
  EXPECT_GE(portrait.y0, 20);
  // The narrower screen wraps into more lines.
  EXPECT_GT(portrait.y1 - portrait.y0, landscape.y1 - landscape.y0 + 20);
}

TEST_F(SdlPictureTest, OffscreenBackendCapturesTheRequestedFrame) {
  MakeCamera();
  MakeSprite(Solid(20, 20, Color(0, 1, 0, 1)), Vector3(0, 0, 0));
  // The backend is half the size the fixture gave the screen, and the capture follows the
  // backend's size.
  OffscreenBackend backend(320, 180);
  Engine::SetBackend(&backend);
  Step();
  EXPECT_TRUE(backend.capture.rgba.empty());  // nothing is drawn unless asked for
  backend.captureNextFrame = true;
  Step();
  // The backend is a local variable, so the engine must let go of it before the test ends. Its
  // capture can still be read afterwards.
  Engine::SetBackend(nullptr);
  ASSERT_EQ(backend.capture.width, 320);
  EXPECT_TRUE(Same(At(backend.capture, 160, 90), 0, 255, 0));
  EXPECT_FALSE(backend.captureNextFrame);
}

}  // namespace
#endif
