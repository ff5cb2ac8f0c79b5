// A nine-slice panel drawn by NinesliceMeshRenderer from one bordered sprite looks as the same
// panel drawn from nine separate images, at several sizes (SDL's software renderer, off screen).
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/render/nineslice_mesh_renderer.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr int kTexels = 4;  // per slice; the image is 3 x 3 slices
constexpr int kZoom = 2;    // screen pixels per texel in the corners

class NineslicePictureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(320, 240);
    canvas = GameObject::Create("Canvas", true);
    canvas->AddComponent<Canvas>();
    // Each slice its own colour, a white texel in each corner's outer corner (a flipped slice
    // shows), and a half-transparent middle (a middle drawn twice shows).
    tex = Texture2D::Create(3 * kTexels, 3 * kTexels);
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 3 * kTexels; ++y)
      for (int x = 0; x < 3 * kTexels; ++x) {
        int sx = x / kTexels, sy = y / kTexels;
        Color c(0.15f + 0.35f * sx, 0.15f + 0.35f * sy, 0.9f - 0.2f * (sx + sy),
                sx == 1 && sy == 1 ? 0.5f : 1);
        bool cornerTexel = (x == 0 || x == 3 * kTexels - 1) && (y == 0 || y == 3 * kTexels - 1);
        tex->SetPixel(x, y, cornerTexel ? Color(1, 1, 1, 1) : c);
      }
    tex->Apply();
  }

  RectTransform* Element(GameObject* parent, Rect r) {
    GameObject* go = GameObject::Create("Element", true);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->offsetMin = r.position();
    rt->offsetMax = r.position() + r.size();
    return rt;
  }

  void MeshPanel(Rect r) {
    Sprite* s = Sprite::Create(tex, Rect(0, 0, 3 * kTexels, 3 * kTexels), Vector2(.5f, .5f));
    s->border = Vector4(kTexels, kTexels, kTexels, kTexels);
    Material* m = Material::Create();
    m->mainTexture = tex;
    auto* n = Element(canvas, r)->gameObject()->AddComponent<NinesliceMeshRenderer>();
    n->sprite = s;
    n->material = m;
    n->scale = 3 * kTexels * kZoom;
  }

  // The panel as the game used to build it: nine images whose corners keep their size.
  void NinePieces(Rect r) {
    const float c = kTexels * kZoom;
    const float xs[3] = {r.x, r.x + c, r.xMax() - c}, ws[3] = {c, r.width - 2 * c, c};
    const float ys[3] = {r.y, r.y + c, r.yMax() - c}, hs[3] = {c, r.height - 2 * c, c};
    for (int sy = 0; sy < 3; ++sy)
      for (int sx = 0; sx < 3; ++sx) {
        auto* img = Element(canvas, Rect(xs[sx], ys[sy], ws[sx], hs[sy]))
                        ->gameObject()
                        ->AddComponent<Image>();
        img->raycastTarget = false;
        img->sprite = Sprite::Create(tex, Rect(sx * kTexels, sy * kTexels, kTexels, kTexels),
                                     Vector2(.5f, .5f));
      }
  }

  GameObject* canvas = nullptr;
  Texture2D* tex = nullptr;
};

TEST_F(NineslicePictureTest, MeshPanelMatchesNinePiecesAtThreeSizes) {
  OffscreenRenderer renderer(320, 240);
  ASSERT_TRUE(renderer.ok());
  const Vector2 sizes[] = {{64, 48}, {120, 32}, {36, 100}};
  for (Vector2 size : sizes) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    // Side by side: the mesh on the left, the pieces on the right.
    const Rect left(16, 16, size.x, size.y), right(176, 16, size.x, size.y);
    MeshPanel(left);
    NinePieces(right);
    Step();
    Bitmap img = renderer.Capture();
    ASSERT_EQ(img.width, 320);
    int differing = 0, inked = 0;
    // Every pixel of the panel and a pixel round it; rows of the picture run from the top.
    for (int y = 15; y <= 16 + static_cast<int>(size.y); ++y)
      for (int x = 15; x <= 16 + static_cast<int>(size.x); ++x) {
        const uint8_t* a = img.rgba.data() + ((239 - y) * 320 + x) * 4;
        const uint8_t* b = a + 160 * 4;
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && std::abs(a[k] - b[k]) <= 2;
        differing += !same;
        inked += a[0] + a[1] + a[2] > 0;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(inked, static_cast<int>(size.x * size.y));
    for (Transform* t : std::vector<Transform*>(canvas->transform()->children()))
      Object::Destroy(t->gameObject());
    Step();
  }
}

}  // namespace
#endif
