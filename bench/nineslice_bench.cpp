// 1,000 nine-slice panels resized every frame: the per-frame cost of the frame loop with their
// meshes rebuilt (stretched, and tiled), beside the same panels left at one size (only the
// change check runs), which is what a frame costs when nothing moves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/render/nineslice_mesh_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"

namespace {

constexpr int kPanels = 1000;

std::vector<GameObject*> BuildPanels(bool stretch) {
  Material* m = Material::Create();
  std::vector<GameObject*> panels;
  for (int i = 0; i < kPanels; ++i) {
    GameObject* go = GameObject::Create("Panel " + std::to_string(i));
    go->transform()->localScale = Vector3(4 + i % 5, 2 + i % 3, 1);
    auto* n = go->AddComponent<NinesliceMeshRenderer>();
    n->material = m;
    n->border = Rect(.25f, .25f, .25f, .25f);
    n->stretch = stretch;
    panels.push_back(go);
  }
  Engine::Step(1.0f / 60.0f);  // Start and the first build
  return panels;
}

void RunFrames(benchmark::State& state, bool stretch, bool resize, bool list = false) {
  Log::SetStderr(false);
  Engine::Reset();
  if (list) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->localPosition = Vector3(0, 0, -10);
    cam->AddComponent<Camera>()->orthographic = true;
  }
  std::vector<GameObject*> panels = BuildPanels(stretch);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (resize)
      for (size_t i = 0; i < panels.size(); ++i)
        panels[i]->transform()->localScale =
            Vector3(4 + (frame + i) % 5 * 0.5f, 2 + (frame + i) % 3 * 0.25f, 1);
    Engine::Step(1.0f / 60.0f);
    if (list) benchmark::DoNotOptimize(RenderList::Build());
  }
  state.counters["panels"] = kPanels;
  Engine::Reset();
}

void BM_NineslicePanelsResizedStretched(benchmark::State& state) { RunFrames(state, true, true); }
void BM_NineslicePanelsResizedTiled(benchmark::State& state) { RunFrames(state, false, true); }
void BM_NineslicePanelsUnchanged(benchmark::State& state) { RunFrames(state, true, false); }
// With the camera's render list built from the new meshes too.
void BM_NineslicePanelsResizedAndListed(benchmark::State& state) {
  RunFrames(state, true, true, true);
}

BENCHMARK(BM_NineslicePanelsResizedStretched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NineslicePanelsResizedTiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NineslicePanelsUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NineslicePanelsResizedAndListed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
