// One drawn frame with SDL's software renderer at 1280 x 720: a camera, 40 sprites and 30 UI
// texts (target: under 4 ms of CPU), the scene's render list built each time.
#include <benchmark/benchmark.h>

#ifdef CRICKET_HAVE_SDL

#include <string>

#include "draw_loop.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/reflect/type_info.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

// The UI Text by name: graphic.h's Image and the codec's Image cannot meet in one file.
template <class T>
void SetField(Component* c, const char* field, const T& value) {
  // Finds the field by name in the component's reflected type and assigns through the reference
  // that Get returns. The name must exist, because the lookup result is dereferenced at once. T is
  // deduced from the argument, so it must match the field's own type.
  c->GetTypeInfo()->FindField(field)->Get<T>(static_cast<Object*>(c)) = value;
}

void BuildScene() {
  Screen::SetSize(1280, 720);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->localPosition = Vector3(0, 0, -10);
  Camera* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->clearFlags = CameraClearFlags::SolidColor;

  Texture2D* textures[4];
  for (int t = 0; t < 4; ++t) {
    textures[t] = Texture2D::Create(64, 64);
    // Red and green ramp across the texture and blue tells the four apart. Alpha is 0 wherever x +
    // y divides by 7, for example at (3, 4), so opaque and fully transparent pixels mix along
    // diagonals.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        textures[t]->SetPixel(x, y, Color(x / 64.0f, y / 64.0f, t / 4.0f, (x + y) % 7 ? 1 : 0));
    textures[t]->Apply();
  }
  for (int i = 0; i < 40; ++i) {
    GameObject* go = GameObject::Create("Sprite " + std::to_string(i));
    // Ten columns by four rows: sprite 37 is column 7, row 3, so it lands at (4.6, 3, 3.7).
    // Integer division picks the row.
    go->transform()->localPosition = Vector3(-8 + (i % 10) * 1.8f, -3 + (i / 10) * 2.0f, i * 0.1f);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(textures[i % 4], Rect(0, 0, 64, 64), Vector2(0.5f, 0.5f), 50);
    // As 3 and 4 share no factor, each sorting order holds sprites of all four textures.
    sr->sortingOrder = i % 3;
  }
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 30; ++i) {
    GameObject* go = GameObject::Create("Text " + std::to_string(i), true);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = Vector2(0, 1);
    // Both anchors sit on one corner, so the offsets alone give the box: 400 by 60, in three
    // columns and ten rows. Text 29 gets x = 860 and y = -632, so it ends at 1260 across and 692
    // down, inside the 1280 x 720 screen.
    float x = 20.0f + (i % 3) * 420, y = -20.0f - (i / 3) * 68;
    rt->offsetMin = Vector2(x, y - 60);
    rt->offsetMax = Vector2(x + 400, y);
    Component* t = go->AddComponent("Text");
    // The concatenation yields a std::string; a bare literal would make T a char array.
    SetField(t, "text",
             "Runs " + std::to_string(i * 7) + " from " + std::to_string(i + 3) + " balls");
    SetField(t, "fontSize", 20 + i % 3 * 4);
  }
  // Starts the new components before anything is drawn.
  Engine::Step(1.0f / 60.0f);
}

// The scene is built once and never stepped while timing, so each iteration draws the same
// picture.
void BM_DrawFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  BuildScene();
  DrawFramesOffscreen(state);
  Engine::Reset();
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
#else
int main() { return 0; }  // no SDL: nothing to measure
#endif
