// The game as a process, started by the benchmark as a player or a script starts it:
// - a headless quick match (to its real target) played by the perfect bot, start-up and scene
//   load included
//   (target: 3,000x real time; the game time is that of the same match, seed 1, played in this
//   process, which the bot plays the same way every time);
// - a windowed match over 600 frames, whose peak resident memory is the figure (target:
//   50 MB), with what it holds while it plays (the median of the samples, and the median of
//   those from three quarters to nine tenths of the run, clear of the exit) and as it exits.
//   Without a display (DISPLAY unset; run it under xvfb-run for an X window), SDL's dummy video
//   driver stands in for the window.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_env.h"
#include "game/match/autoplay_bot.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/scripted_ad_sdk.h"

extern char** environ;

namespace {

struct Run {
  bool ok = false;
  int status = 0;
  double seconds = 0;
  double cpuSeconds = 0;    ///< user and system time of the game process
  double maxRssMiB = 0;     ///< peak resident memory
  double medianRssMiB = 0;  ///< the median of the samples taken while it ran
  double lateRssMiB = 0;    ///< the median of those from 3/4 to 9/10 of the run
  double exitRssMiB = 0;    ///< the last sample: often taken as the process lets go at exit
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Runs the game with `args`, its output thrown away; `env` is added to this process's own.
// Sampling its memory polls every 5 ms; a timed run waits for the end instead, so that its wall
// time is not rounded up to the next poll.
enum class Sampling { None, Rss };
Run RunGame(const std::vector<std::string>& args, Sampling sampling,
            const std::vector<std::string>& env = {}) {
  std::vector<std::string> all = {CRICKET_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore(env);
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  pid_t pid = 0;
  auto start = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, CRICKET_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  struct rusage usage {};
  // Resident memory sampled while it runs. The last samples may fall in the exit, as the game
  // lets go of what it held: what it holds while it plays is the median, overall and late in
  // the run but before its last tenth.
  std::vector<std::pair<double, double>> samples;  // seconds since start, MiB
  for (;;) {
    pid_t done = wait4(pid, &r.status, sampling == Sampling::None ? 0 : WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) return r;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmRSS:", 0) == 0)
        samples.emplace_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            std::atof(line.c_str() + 6) / 1024.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::vector<double> every, late;
  for (const auto& [at, mib] : samples) {
    every.push_back(mib);
    if (at >= 0.75 * r.seconds && at <= 0.9 * r.seconds) late.push_back(mib);
  }
  r.medianRssMiB = Median(every);
  r.lateRssMiB = Median(late);
  r.exitRssMiB = samples.empty() ? 0 : samples.back().second;
  auto secondsOf = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
  };
  r.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  r.maxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  r.ok = WIFEXITED(r.status);
  return r;
}

std::string DataDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Game seconds of the quick match the perfect bot plays with seed 1 at 1/60 s a frame.
double QuickMatchGameSeconds() {
  UseBenchFolders("cricket-process-bench-inproc");
  HeadlessBackend backend(1280, 720);
  Engine::SetBackend(&backend);
  ScriptedAdSdk ads;
  AdSdk::Set(&ads);
  double seconds = 0;
  if (SceneManager::LoadBuildList()) {
    Random::InitState(1);
    if (SceneManager::LoadSceneNow("match")) {
      AutoplayBot::Settings s;
      AutoplayBot bot(s);
      double t0 = Time::timeAsDouble;
      int f0 = Time::frameCount;
      while (!bot.Done() && Time::frameCount - f0 < 3 * 3600 * 60) Engine::Step(s.dt);
      if (bot.Done()) seconds = Time::timeAsDouble - t0;
    }
  }
  Engine::Reset();
  AdSdk::Set(nullptr);
  Engine::SetBackend(nullptr);
  return seconds;
}

void BM_ProcessQuickMatchHeadless(benchmark::State& state) {
  const double game = QuickMatchGameSeconds();
  if (game <= 0) {
    state.SkipWithError("the bot did not finish the match in process");
    return;
  }
  const std::string data = DataDir("cricket-process-bench");
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    Run r =
        RunGame({"--headless", "--autoplay", "--seed", "1", "--data-dir", data}, Sampling::None);
    if (!r.ok || WEXITSTATUS(r.status) != 0) {
      state.SkipWithError("the game did not play its match");
      return;
    }
    wall += r.seconds;
    cpu += r.cpuSeconds;
    state.counters["max_rss_MiB"] = r.maxRssMiB;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_s_per_match"] = game;
  state.counters["x_realtime"] = wall > 0 ? game * runs / wall : 0;
  // The game's own processor time: the wall time also holds waits for the disk (the saved
  // record and preferences are synced) and for a processor on a busy machine.
  state.counters["cpu_ms"] = runs > 0 ? 1e3 * cpu / runs : 0;
}
BENCHMARK(BM_ProcessQuickMatchHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessWindowedMatchMemory(benchmark::State& state) {
  std::vector<std::string> env;
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  const std::string data = DataDir("cricket-process-bench-window");
  for (auto _ : state) {
    // The bot starts a quick match from the menu; 600 frames end the run before the match does.
    Run r = RunGame({"--autoplay", "--frames", "600", "--data-dir", data}, Sampling::Rss, env);
    if (!r.ok || WEXITSTATUS(r.status) > 1) {
      state.SkipWithError("the windowed game did not run");
      return;
    }
    state.counters["max_rss_MiB"] = r.maxRssMiB;
    state.counters["max_rss_MB"] = r.maxRssMiB * 1.048576;
    state.counters["median_rss_MiB"] = r.medianRssMiB;
    state.counters["late_rss_MiB"] = r.lateRssMiB;
    state.counters["exit_rss_MiB"] = r.exitRssMiB;
  }
}
BENCHMARK(BM_ProcessWindowedMatchMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
