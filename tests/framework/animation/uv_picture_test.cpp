// A scrolled texture on SDL's software renderer: the material's offset moves the picture and
// the texture repeats past its edge.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "framework/animation/animated_uv.h"
#include "framework/animation/uv_quad.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace {

class UvPictureTest : public EngineTest {};

TEST_F(UvPictureTest, ScrolledTextureRepeatsAcrossTheQuad) {
  Screen::SetSize(200, 100);
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->localPosition = Vector3(0, 0, -10);
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 1;  // 100 pixels high: 50 per unit
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = Color(0, 0, 0, 1);
  // Left half red, right half green; wide enough that the software renderer's triangles,
  // which may sample a texel off, still land in the right half.
  Texture2D* tex = Texture2D::Create(64, 1);
  tex->filterMode = FilterMode::Point;
  for (int x = 0; x < 64; ++x) tex->SetPixel(x, 0, x < 32 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
  tex->Apply();
  Material* m = Material::Create();
  m->mainTexture = tex;
  GameObject* go = GameObject::Create("Quad");
  go->transform()->localScale = Vector3(2, 1, 1);  // 100 x 50 pixels in the middle
  auto* q = go->AddComponent<UVQuad>();
  q->SetUVS({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  auto* scroll = go->AddComponent<AnimatedUV>();
  scroll->material = m;
  scroll->speed = Vector2(1, 0);  // a quarter of the texture per quarter second

  OffscreenRenderer r(200, 100);
  ASSERT_TRUE(r.ok());
  auto colourAt = [](const Bitmap& img, int x) {
    const uint8_t* p = img.rgba.data() + (50 * img.width + x) * 4;
    return p[0] > 200 && p[1] < 50 ? 'r' : p[1] > 200 && p[0] < 50 ? 'g' : '?';
  };
  // Quarters of the quad across x = 50..150, sampled at their middles.
  const char* expected[] = {"rrgg", "rggr", "ggrr", "grrg"};
  for (const char* want : expected) {
    Bitmap img = r.Capture();
    std::string seen;
    for (int k = 0; k < 4; ++k) seen += colourAt(img, 62 + 25 * k);
    EXPECT_EQ(seen, want) << "offset " << m->mainTextureOffset.x;
    Step(1, 0.25f);
  }
}

}  // namespace
#endif
