// Text mesh widths: the boxes of 100 one-line text meshes as the render list asks for them each
// frame, in the fixed-width model (the baseline: no font) and with SDL2_ttf's widths, whose
// cache makes a text seen before cost a lookup instead of a font measurement; and a text that
// changes every frame (a score) measured afresh through the world bounds. Then TextSize fitting a
// long team name to a board and wrapping it, with its per-character widths cached.
#include <benchmark/benchmark.h>

#ifdef CRICKET_HAVE_SDL

#include <string>
#include <vector>

#include "framework/render/text_size.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/font_metrics.h"
#include "platform/render/text_mesh.h"

namespace {

std::vector<TextMesh*> Meshes(int n) {
  Log::SetStderr(false);
  Engine::Reset();
  std::vector<TextMesh*> out;
  for (int i = 0; i < n; ++i) {
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->text = "Ironbridge United " + std::to_string(i % 10);
    out.push_back(tm);
  }
  return out;
}

float SumWidths(const std::vector<TextMesh*>& meshes) {
  float w = 0;
  for (TextMesh* tm : meshes) w += tm->LocalRect().width;
  return w;
}

void BM_TextMeshBoundsFixedWidth(benchmark::State& state) {
  std::vector<TextMesh*> meshes = Meshes(100);
  for (auto _ : state) benchmark::DoNotOptimize(SumWidths(meshes));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TextMeshBoundsFixedWidth);

void BM_TextMeshBoundsFont(benchmark::State& state) {
  std::vector<TextMesh*> meshes = Meshes(100);
  OffscreenRenderer renderer(64, 64);
  FontMetrics::Install(&renderer.deviceMetrics());
  for (auto _ : state) benchmark::DoNotOptimize(SumWidths(meshes));
  state.SetItemsProcessed(state.iterations() * 100);
  FontMetrics::Uninstall(&renderer.deviceMetrics());
}
BENCHMARK(BM_TextMeshBoundsFont);

void BM_TextMeshBoundsFontNewText(benchmark::State& state) {
  std::vector<TextMesh*> meshes = Meshes(1);
  OffscreenRenderer renderer(64, 64);
  FontMetrics::Install(&renderer.deviceMetrics());
  long n = 0;
  for (auto _ : state) {
    meshes[0]->text = "Runs " + std::to_string(n++);
    benchmark::DoNotOptimize(meshes[0]->bounds().size().x);
  }
  state.SetItemsProcessed(state.iterations());
  FontMetrics::Uninstall(&renderer.deviceMetrics());
}
BENCHMARK(BM_TextMeshBoundsFontNewText);

void BM_FitLongTeamName(benchmark::State& state) {
  std::vector<TextMesh*> meshes = Meshes(1);
  OffscreenRenderer renderer(64, 64);
  FontMetrics::Install(&renderer.deviceMetrics());
  TextMesh* tm = meshes[0];
  tm->fontSize = 50;
  tm->characterSize = 0.1f;
  TextSize sizer(tm);
  for (auto _ : state) {
    tm->text = "Zoe's Larks of Reefs";
    sizer.FitToWidth(3.0f);
    benchmark::DoNotOptimize(tm->text.data());
  }
  FontMetrics::Uninstall(&renderer.deviceMetrics());
}
BENCHMARK(BM_FitLongTeamName);

}  // namespace

BENCHMARK_MAIN();
#else
int main() { return 0; }  // no SDL: nothing to measure
#endif
