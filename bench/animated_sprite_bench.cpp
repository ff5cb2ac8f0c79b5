// Sprites playing Simple loops (1k, 10k, 100k): one frame's updates through the engine and
// called directly, against a plain loop doing the same arithmetic on a struct array with the
// engine's rounding (half to even) done inline. Target at 10k: within 2.5x of the plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "baselines.h"
#include "framework/animation/animated_sprite.h"
#include "framework/animation/sprite_sheet.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Scene {
  SpriteSheet* sheet = nullptr;
  std::vector<Behaviour*> sprites;
};

Scene Build(int sprites) {
  Log::SetStderr(false);
  Engine::Reset();
  Random::InitState(7);
  Scene s;
  Texture2D* tex = Texture2D::Create(160, 16);
  s.sheet = GameObject::Create("Sheet")->AddComponent<SpriteSheet>();
  for (int i = 0; i < 10; ++i)
    s.sheet->sprites.emplace_back(
        Sprite::Create(tex, Rect(16.0f * i, 0, 16, 16), Vector2(0.5f, 0)));
  SpriteAnimation run;
  run.name = "Run";
  run.frameFirst = 0;
  run.frameLast = 9;
  s.sheet->animations.push_back(run);
  for (int i = 0; i < sprites; ++i) {
    GameObject* go = GameObject::Create("Runner");
    go->AddComponent<SpriteRenderer>();
    auto* as = go->AddComponent<AnimatedSprite>();
    as->sheet = s.sheet;
    as->PlayAnimation("Run");
    as->AdvanceFrame(Random::Range(0.0f, 9.0f));  // spread the frame changes
    s.sprites.push_back(as);
  }
  Engine::Step(kDt);  // Start everyone
  return s;
}

void BM_EngineFrame(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_SpriteUpdates(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)));
  Time::deltaTime = kDt;
  for (auto _ : state) {
    for (Behaviour* b : s.sprites) b->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_SpriteUpdates)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);

// The same steps on plain data: advance, round half to even, wrap, detect a change, set the
// shown sprite.
struct PlainSprite {
  float frame;
  float frameDirection;
  int lastFrame;
  const Sprite* shown;
};

void BM_PlainLoop(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)));
  std::vector<const Sprite*> sheet;
  for (auto& r : s.sheet->sprites) sheet.push_back(r.get());
  if (!RoundingMatchesEngine()) {
    state.SkipWithError("the plain loop rounds unlike the engine");
    return;
  }
  std::vector<PlainSprite> plain(static_cast<size_t>(state.range(0)));
  for (auto& p : plain) p = {Random::Range(0.0f, 9.0f) - 0.49f, 18, 0, nullptr};
  const int first = 0, last = 9;
  for (auto _ : state) {
    for (auto& p : plain) {
      if (p.frameDirection == 0) continue;
      p.frame += p.frameDirection * kDt;
      int f = RoundHalfEvenToInt(p.frame);
      if (f < first) p.frame = last + 0.49f;
      if (f >= last + 1) p.frame = first - 0.49f;
      f = RoundHalfEvenToInt(p.frame);
      if (f != p.lastFrame) {
        if (f < 0 || f >= static_cast<int>(sheet.size())) continue;
        p.shown = sheet[static_cast<size_t>(f)];
      }
      p.lastFrame = f;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
