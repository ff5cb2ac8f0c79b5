// A whole four-over quick match played by the perfect bot, headless at 1/60 s per frame (logic
// and physics), timed two ways: the frame loop alone, and with the build list read and the
// match scene loaded first, as a process pays for them. Reports how many times faster than
// real time it simulates (target, scene load included: 3,000x).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_env.h"
#include "game/match/autoplay_bot.h"
#include "game/match/game_manager.h"
#include "game/teams/tournament_manager.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/scripted_ad_sdk.h"

namespace {

void PlayQuickMatch(benchmark::State& state, bool withLoad) {
  UseBenchFolders("cricket-match-bench");
  HeadlessBackend backend(1280, 720);
  Engine::SetBackend(&backend);
  ScriptedAdSdk ads;
  AdSdk::Set(&ads);
  double simulated = 0, wall = 0, loading = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Random::InitState(1);
    auto start = std::chrono::steady_clock::now();
    if (withLoad) state.ResumeTiming();
    if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
      state.SkipWithError("match scene did not load");
      break;
    }
    auto loaded = std::chrono::steady_clock::now();
    if (withLoad) state.PauseTiming();
    // A target out of reach, so that all four overs are bowled.
    TournamentManager::single->runsRequiredProgression = {100000};
    AutoplayBot::Settings s;
    AutoplayBot bot(s);
    double t0 = Time::timeAsDouble;
    int f0 = Time::frameCount;
    state.ResumeTiming();
    auto loopStart = std::chrono::steady_clock::now();
    while (!bot.Done() && Time::frameCount - f0 < 200000) Engine::Step(s.dt);
    auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    simulated += Time::timeAsDouble - t0;
    wall += std::chrono::duration<double>(end - loopStart).count();
    loading += std::chrono::duration<double>(loaded - start).count();
    frames += Time::frameCount - f0;
    Engine::Reset();
    state.ResumeTiming();
  }
  const double frameWall = wall;
  if (withLoad) wall += loading;
  const double n = static_cast<double>(state.iterations());
  // Wall time of one frame of the loop alone (scene load left out), as Engine::Step costs.
  state.counters["us_per_frame"] = frames > 0 ? frameWall * 1e6 / frames : 0;
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["load_ms"] = loading * 1000 / n;
  state.counters["frames_per_match"] = frames / n;
  state.counters["game_s_per_match"] = simulated / n;
  Engine::Reset();
  AdSdk::Set(nullptr);
  Engine::SetBackend(nullptr);
}

void BM_FullQuickMatchPerfectBot(benchmark::State& state) { PlayQuickMatch(state, false); }
BENCHMARK(BM_FullQuickMatchPerfectBot)->Unit(benchmark::kMillisecond);

void BM_FullQuickMatchWithSceneLoad(benchmark::State& state) { PlayQuickMatch(state, true); }
BENCHMARK(BM_FullQuickMatchWithSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
