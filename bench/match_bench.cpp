// A whole four-over quick match played by the perfect bot, headless at 1/60 s per frame (logic
// and physics). Reports how many times faster than real time it simulates (target: 2,000x).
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

static void BM_FullQuickMatchPerfectBot(benchmark::State& state) {
  UseBenchFolders("cricket-match-bench");
  HeadlessBackend backend(1280, 720);
  Engine::SetBackend(&backend);
  ScriptedAdSdk ads;
  AdSdk::Set(&ads);
  SceneManager::LoadBuildList();
  double simulated = 0, wall = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Random::InitState(1);
    SceneManager::LoadSceneNow("match");
    // A target out of reach, so that all four overs are bowled.
    TournamentManager::single->runsRequiredProgression = {100000};
    AutoplayBot::Settings s;
    AutoplayBot bot(s);
    double t0 = Time::timeAsDouble;
    int f0 = Time::frameCount;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    while (!bot.Done() && Time::frameCount - f0 < 200000) Engine::Step(s.dt);
    auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    simulated += Time::timeAsDouble - t0;
    wall += std::chrono::duration<double>(end - start).count();
    frames += Time::frameCount - f0;
    Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
  state.counters["frames_per_match"] = frames / static_cast<double>(state.iterations());
  state.counters["game_s_per_match"] = simulated / static_cast<double>(state.iterations());
  Engine::Reset();
  AdSdk::Set(nullptr);
  Engine::SetBackend(nullptr);
}
BENCHMARK(BM_FullQuickMatchPerfectBot)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
