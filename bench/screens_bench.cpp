// One drawn frame of each screen a player meets, off screen at 1280 x 720 with SDL's software
// renderer: the menu, the batting order before the first ball, a delivery in flight, the
// batting card late in the match, a win, the tournament bracket and the advert over the menu.
// The game is played there by the bot through its own controls, then the same frame is drawn
// again and again; the "/moving" runs step the game between frames (untimed) for as long as
// the screen lasts, so what animates on it is drawn anew (target: each under 1 ms).
#include <benchmark/benchmark.h>

#ifdef CRICKET_HAVE_SDL

#include <chrono>
#include <functional>
#include <memory>

#include "bench_env.h"
#include "draw_loop.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball.h"
#include "game/match/game_manager.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/local_ad_sdk.h"
#include "platform/services/scripted_ad_sdk.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

GameManager* Gm() { return GameManager::single.get(); }

bool CardShown() { return Gm() && Shown(Gm()->uiInfo.batOrderDisplayControl); }

bool BallInFlight() {
  GameManager* gm = Gm();
  return gm && gm->ball && gm->ball->gameObject()->activeSelf() && !gm->BowlIsOver();
}

// The menu untouched, or the bot playing: a quick match perfectly, a quick match at random
// (wickets fall, so the batting card comes back between deliveries), a tournament.
enum class Mode { Menu, Quick, QuickRandom, Tournament };

// Loads the match scene, lets the bot play in `mode` until `reached`, then draws that frame.
void DrawScreen(benchmark::State& state, Mode mode, const std::function<bool()>& reached,
                int framesAfter = 0) {
  const bool moving = state.range(0) != 0;
  Engine::Reset();
  Input::Reset();
  Screen::Reset();
  // The same game whichever screens were played before in this process.
  Random::InitState(Random::kDefaultSeed);
  UseBenchFolders("cricket-screens-bench");
  ScriptedAdSdk ads;  // no advert of the game's own covers the screens
  AdSdk::Set(&ads);
  // A back end that draws, so that an advert shows its placeholder; its frames are not timed.
  OffscreenBackend backend(1280, 720);
  Engine::SetBackend(&backend);
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
    state.SkipWithError("match scene did not load");
    Engine::SetBackend(nullptr);
    AdSdk::Set(nullptr);
    return;
  }
  std::unique_ptr<AutoplayBot> bot;
  if (mode != Mode::Menu) {
    AutoplayBot::Settings s;
    s.dt = kDt;
    s.tournament = mode == Mode::Tournament;
    if (mode == Mode::QuickRandom) s.kind = AutoplayBot::Kind::Random;
    bot = std::make_unique<AutoplayBot>(s);
  }
  // Moving, every frame on the way is drawn too (untimed), as the game draws them, so that the
  // screen finds the caches and layers a player's game has by then.
  std::unique_ptr<OffscreenRenderer> r;
  if (moving) r = std::make_unique<OffscreenRenderer>(1280, 720);
  auto step = [&] {
    Engine::Step(kDt);
    if (r) DrawOneFrame(*r);
  };
  step();
  bool ok = false;
  for (int f = 0; f < 100000 && !(ok = reached()); ++f) step();
  for (int f = 0; ok && f < framesAfter; ++f) step();
  if (!ok || !reached()) {
    state.SkipWithError("the screen was never reached");
  } else if (!moving) {
    DrawFramesOffscreen(state);
  } else {
    int shown = 0;
    double shownSeconds = 0;
    for (auto _ : state) {
      state.PauseTiming();
      Engine::Step(kDt);
      const bool on = reached();
      shown += on ? 1 : 0;
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      DrawOneFrame(*r);
      benchmark::DoNotOptimize(r->drawer().stats().drawCalls);
      if (on)
        shownSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The share of the timed frames that still showed the screen, and those frames' own mean
    // (the rest are the first frames of what comes next).
    state.counters["on_screen"] =
        static_cast<double>(shown) / static_cast<double>(state.iterations());
    state.counters["on_screen_ms"] = shown > 0 ? shownSeconds * 1e3 / shown : 0.0;
  }
  bot.reset();
  Engine::Reset();
  Engine::SetBackend(nullptr);
  AdSdk::Set(nullptr);
}

void BM_ScreenMenu(benchmark::State& state) {
  // Moving, a second in: the menu as a player looks at it, its first frames behind it.
  const int from = state.range(0) != 0 ? 60 : 3;
  DrawScreen(state, Mode::Menu, [from] { return Time::frameCount >= from; });
}
BENCHMARK(BM_ScreenMenu)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenMenu)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(1)->Iterations(30);

void BM_ScreenBattingOrder(benchmark::State& state) {
  DrawScreen(state, Mode::Quick, [] { return CardShown() && Gm()->BallsThrown() == 0; });
}
BENCHMARK(BM_ScreenBattingOrder)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenBattingOrder)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("moving")
    ->Arg(1)
    ->Iterations(30);

void BM_ScreenDeliveryInFlight(benchmark::State& state) {
  // A few frames out of the bowler's hand.
  DrawScreen(state, Mode::Quick, BallInFlight, 6);
}
BENCHMARK(BM_ScreenDeliveryInFlight)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenDeliveryInFlight)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("moving")
    ->Arg(1)
    ->Iterations(30);

void BM_ScreenBattingCard(benchmark::State& state) {
  DrawScreen(state, Mode::QuickRandom, [] { return CardShown() && Gm()->BallsThrown() >= 5; });
}
BENCHMARK(BM_ScreenBattingCard)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenBattingCard)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("moving")
    ->Arg(1)
    ->Iterations(30);

void BM_ScreenWin(benchmark::State& state) {
  DrawScreen(
      state, Mode::Quick, [] { return Gm() && Shown(Gm()->uiInfo.enableToShowWin); }, 3);
}
BENCHMARK(BM_ScreenWin)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenWin)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(1)->Iterations(30);

void BM_ScreenTournamentBracket(benchmark::State& state) {
  DrawScreen(
      state, Mode::Tournament, [] { return Gm() && Shown(Gm()->uiInfo.betweenPoolMatchesEnable); },
      3);
}
BENCHMARK(BM_ScreenTournamentBracket)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenTournamentBracket)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("moving")
    ->Arg(1)
    ->Iterations(30);

// The local SDK's placeholder over the menu, as a player meets an interstitial.
void BM_ScreenAdvert(benchmark::State& state) {
  LocalAdSdk local;
  local.loadDelay = 0.0f;
  local.showDuration = 1e6f;  // stays while it is drawn
  std::shared_ptr<InterstitialAd> ad;
  DrawScreen(
      state, Mode::Menu,
      [&] {
        if (!ad) {
          ad = local.CreateInterstitial("inter-bench");
          ad->LoadAd({});
        } else if (ad->IsLoaded() && !ad->IsShowing()) {
          ad->Show();
        }
        return ad->IsShowing() && GameObject::Find("Advert") != nullptr;
      },
      1);
  ad.reset();
  local.ResetState();
}
BENCHMARK(BM_ScreenAdvert)->Unit(benchmark::kMillisecond)->ArgName("moving")->Arg(0);
BENCHMARK(BM_ScreenAdvert)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("moving")
    ->Arg(1)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
#else
int main() { return 0; }  // no SDL: nothing to measure
#endif
