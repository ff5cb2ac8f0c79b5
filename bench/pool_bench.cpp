// Pooled effects against plain copies: 10,000 spawns and 10,000 removals a second at 60 frames a
// second (167 of each per frame), each frame a whole Engine::Step. Every variant spawns the same
// effect (a Pooler, a sprite renderer and a behaviour that updates every frame) at the same
// places and removes each copy the frame after it came.
//   Plain       the engine's Instantiate and Destroy, nothing else.
//   SwitchOff   through PoolMaster with pooling off: plain copies plus the "BeforeDestroy" notice.
//   Pooled      through PoolMaster with pooling on: copies come back from the pool.
// The Lifetime pair removes by DestroyAfterTime (0.25 s, so 2,500 effects are alive at a time)
// instead of by hand, with the switch off and on. Target: pooling beats plain instantiation.
// On the development machine (busy): Plain 277 us a frame, SwitchOff 361 us, Pooled 69 us;
// LifetimeSwitchOff 547 us, LifetimePooled 219 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_env.h"
#include "framework/core/destroy_after_time.h"
#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/instantiate.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/renderer.h"

namespace {

/// Grows and turns, as a puff of dust does.
class Puff : public Behaviour {
 public:
  void Update() override {
    Transform* t = transform();
    t->localScale = t->localScale * 1.01f;
  }
};

}  // namespace

VLM_REGISTER(Puff, Behaviour);

namespace {

constexpr int kPerFrame = 10000 / 60 + 1;
constexpr float kDt = 1.0f / 60.0f;

enum class Mode { Plain, SwitchOff, Pooled };

Pooler* MakeTemplate(float lifetime) {
  GameObject* go = GameObject::Create("Dust");
  go->SetActive(false);  // a template stays out of play
  auto* p = go->AddComponent<Pooler>();
  go->AddComponent<SpriteRenderer>();
  go->AddComponent<Puff>();
  if (lifetime > 0) go->AddComponent<DestroyAfterTime>()->time = lifetime;
  return p;
}

Vector3 Place(long i) { return {static_cast<float>(i % 40) - 20.0f, 0.02f, (i % 23) * 1.5f}; }

void SpawnAndRemove(benchmark::State& state, Mode mode) {
  UseBenchFolders("cricket-bench-pool");
  Engine::Reset();
  PoolMaster::poolingActive = mode == Mode::Pooled;
  Pooler* tpl = MakeTemplate(0);
  GameObject* tplObject = tpl->gameObject();
  std::vector<GameObject*> last;
  std::vector<GameObject*> now;
  long spawned = 0;
  for (auto _ : state) {
    now.clear();
    for (int k = 0; k < kPerFrame; ++k, ++spawned) {
      GameObject* go;
      if (mode == Mode::Plain) {
        go = Instantiate(tplObject, Place(spawned), Quaternion::identity());
        go->SetActive(true);
      } else {
        go = PoolMaster::GetOne(tpl, Place(spawned), Quaternion::identity())->gameObject();
        go->SetActive(true);  // new copies come as the template is: inactive
      }
      now.push_back(go);
    }
    for (GameObject* go : last) {
      if (mode == Mode::Plain)
        Object::Destroy(go);
      else
        PoolMaster::Destroy(go);
    }
    Engine::Step(kDt);
    last.swap(now);
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
  state.counters["live"] = static_cast<double>(last.size());
  Engine::Reset();
}

void BM_PlainInstantiateDestroy(benchmark::State& state) { SpawnAndRemove(state, Mode::Plain); }
void BM_PoolMasterSwitchOff(benchmark::State& state) { SpawnAndRemove(state, Mode::SwitchOff); }
void BM_PoolMasterPooled(benchmark::State& state) { SpawnAndRemove(state, Mode::Pooled); }
BENCHMARK(BM_PlainInstantiateDestroy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolMasterSwitchOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolMasterPooled)->Unit(benchmark::kMicrosecond);

// Removal by each copy's own DestroyAfterTime, the way the game's effects go.
void Lifetimes(benchmark::State& state, bool pooled) {
  UseBenchFolders("cricket-bench-pool");
  Engine::Reset();
  PoolMaster::poolingActive = pooled;
  Pooler* tpl = MakeTemplate(0.25f);
  long spawned = 0;
  for (auto _ : state) {
    for (int k = 0; k < kPerFrame; ++k, ++spawned)
      PoolMaster::GetOne(tpl, Place(spawned), Quaternion::identity())
          ->gameObject()
          ->SetActive(true);
    Engine::Step(kDt);
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
  Engine::Reset();
}

void BM_LifetimeSwitchOff(benchmark::State& state) { Lifetimes(state, false); }
void BM_LifetimePooled(benchmark::State& state) { Lifetimes(state, true); }
BENCHMARK(BM_LifetimeSwitchOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LifetimePooled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
