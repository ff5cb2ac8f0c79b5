// Screens of the game drawn off screen at 1280 x 720 with SDL's software renderer (target:
// each under 1 ms of CPU): the menu as the game opens on it, and the batting card over the
// field once a quick match starts. Each frame is drawn once directly and once with hidden
// layers skipped, so the two can be compared within one run.
#include <benchmark/benchmark.h>

#ifdef CRICKET_HAVE_SDL

#include "bench_env.h"
#include "draw_loop.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool LoadMatch(benchmark::State& state) {
  Engine::Reset();
  Input::Reset();
  Screen::Reset();
  UseBenchFolders("cricket-draw-screens-bench");
  Screen::SetSize(1280, 720);
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
    state.SkipWithError("match scene did not load");
    return false;
  }
  Engine::Step(kDt);
  Engine::Step(kDt);
  return true;
}

// range(0): 0 draws every frame directly, 1 composes what stays the same. range(1): 1 steps
// the game between frames (untimed), so what the game animates is drawn anew.
void Frames(benchmark::State& state) {
  OffscreenRenderer r(1280, 720);
  r.drawer().skipHidden = r.drawer().composeLayers = state.range(0) != 0;
  r.Capture();
  bool step = state.range(1) != 0;
  for (auto _ : state) {
    if (step) {
      state.PauseTiming();
      Engine::Step(kDt);
      state.ResumeTiming();
    }
    DrawOneFrame(r);
    benchmark::DoNotOptimize(r.drawer().stats().drawCalls);
  }
  state.counters["draw_calls"] = r.drawer().stats().drawCalls;
}

void BM_DrawMenu(benchmark::State& state) {
  if (!LoadMatch(state)) return;
  Frames(state);
  Engine::Reset();
}
BENCHMARK(BM_DrawMenu)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DrawBattingCard(benchmark::State& state) {
  if (!LoadMatch(state)) return;
  if (!StartQuickMatch(state)) return;
  Frames(state);
  Engine::Reset();
}
BENCHMARK(BM_DrawBattingCard)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
#else
int main() { return 0; }  // no SDL: nothing to measure
#endif
