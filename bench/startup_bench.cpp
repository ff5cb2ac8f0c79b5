// Start-up to the first drawn frame: the renderer made (as the game opens its window first), the
// build list, a scene loaded and brought to life, one frame stepped and drawn off screen at
// 1280 x 720 (target for the menu: under 80 ms); one drawn frame of the match scene in play with
// SDL's software renderer (target: under 1 ms of CPU).
#include <benchmark/benchmark.h>

#ifdef CRICKET_HAVE_SDL

#include <memory>
#include <string>

#include "bench_env.h"
#include "draw_loop.h"
#include "game/match/autoplay_bot.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/render_list.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Prepare() {
  Engine::Reset();
  Input::Reset();
  Screen::Reset();
  UseBenchFolders("cricket-startup-bench");
}

// `scene` empty: the first scene of the build list, as the game starts.
void StartUp(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    state.PauseTiming();
    Prepare();
    state.ResumeTiming();
    OffscreenRenderer renderer(1280, 720);
    // In the window's place: it draws every frame, so art decodes on the pool from the start.
    static_cast<SdlRenderDevice&>(renderer.device()).DecodeArtAhead();
    if (!SceneManager::LoadBuildList()) {
      state.SkipWithError("no build list");
      break;
    }
    bool loaded = scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(scene);
    if (!loaded) {
      state.SkipWithError("scene did not load");
      break;
    }
    Engine::Step(kDt);
    Bitmap frame = renderer.Capture();
    benchmark::DoNotOptimize(frame.rgba.data());
  }
  Engine::Reset();
}
// The splash, the build list's first scene; and the match scene, which opens on the menu: the
// first menu frame a player sees.
BENCHMARK_CAPTURE(StartUp, splash, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, menu, std::string("match"))->Unit(benchmark::kMillisecond);

// The match under way: the batting card up over the field, scoreboard and figures drawn.
void BM_DrawMatchFrame(benchmark::State& state) {
  Prepare();
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
    state.SkipWithError("match scene did not load");
    return;
  }
  Engine::Step(kDt);
  if (!StartQuickMatch(state)) return;
  DrawFramesOffscreen(state);
  Engine::Reset();
}
BENCHMARK(BM_DrawMatchFrame)->Unit(benchmark::kMillisecond);

// A quick match played by the bot, drawn frame by frame as a player sees it: the bowler runs,
// the ball flies, figures animate and texts change between frames, so only what stands still
// is drawn from prepared copies. Only the drawing is timed.
void BM_DrawPlayFrame(benchmark::State& state) {
  Prepare();
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
    state.SkipWithError("match scene did not load");
    return;
  }
  AutoplayBot::Settings settings;
  settings.dt = kDt;
  auto bot = std::make_unique<AutoplayBot>(settings);
  OffscreenRenderer r(1280, 720);
  int frames = 0, swings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (bot->Done()) {  // the match is over: play another
      swings += bot->Swings();
      bot = std::make_unique<AutoplayBot>(settings);
    }
    Engine::Step(kDt);
    ++frames;
    state.ResumeTiming();
    DrawOneFrame(r);
  }
  state.counters["frames"] = frames;
  state.counters["swings"] = swings + bot->Swings();
  bot.reset();
  Engine::Reset();
}
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
#else
int main() { return 0; }  // no SDL: nothing to measure
#endif
