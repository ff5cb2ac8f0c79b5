// Engine costs: frame dispatch, by-name messages, task resumption, Ref checks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/reflect/reflect.h"

namespace {

class Counter : public Behaviour {
 public:
  int n = 0;
  void Update() override { ++n; }
  void Hit() { ++n; }
};
class Quiet1 : public Behaviour {};
class Quiet2 : public Behaviour {};
class Quiet3 : public Behaviour {};

}  // namespace

VLM_REGISTER(Counter, Behaviour).Method("Hit", &Counter::Hit);
VLM_REGISTER(Quiet1, Behaviour);
VLM_REGISTER(Quiet2, Behaviour);
VLM_REGISTER(Quiet3, Behaviour);

namespace {

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain : PlainBase {
  int n = 0;
  void Update() override { ++n; }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objs;
  for (int i = 0; i < 10000; ++i) objs.push_back(std::make_unique<Plain>());
  for (auto _ : state) {
    for (auto& o : objs) o->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop);

// The baseline: the same 10,000 behaviours, called through a plain loop of virtual calls.
void BM_PlainLoopOverTheSameBehaviours(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  std::vector<Behaviour*> all;
  for (int i = 0; i < 10000; ++i) all.push_back(GameObject::Create("c")->AddComponent<Counter>());
  for (auto _ : state) {
    for (Behaviour* b : all) b->Update();
    benchmark::ClobberMemory();
  }
  Engine::Reset();
}
BENCHMARK(BM_PlainLoopOverTheSameBehaviours);

void BM_EngineUpdateDispatch(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  for (int i = 0; i < 10000; ++i) GameObject::Create("c")->AddComponent<Counter>();
  Engine::Step(0.0f);  // Start everyone
  for (auto _ : state) {
    // A frame with no time passing: Update and LateUpdate dispatch dominate.
    Engine::Step(0.0f);
  }
  Engine::Reset();
}
BENCHMARK(BM_EngineUpdateDispatch);

void BM_SendMessageFiveComponents(benchmark::State& state) {
  Engine::Reset();
  GameObject* go = GameObject::Create("target");
  go->AddComponent<Quiet1>();
  go->AddComponent<Quiet2>();
  go->AddComponent<Counter>();
  go->AddComponent<Quiet3>();
  const std::string name = "Hit";
  for (auto _ : state) go->SendMessage(name);
  Engine::Reset();
}
BENCHMARK(BM_SendMessageFiveComponents);

void BM_TaskResume(benchmark::State& state) {
  Engine::Reset();
  auto* c = GameObject::Create("t")->AddComponent<Counter>();
  const int kTasks = 1000;
  auto routine = []() -> Task {
    for (;;) co_await NextFrame();
  };
  for (int i = 0; i < kTasks; ++i) c->StartTask(routine());
  for (auto _ : state) {
    ++Time::frameCount;  // waits resume from the next frame on
    Scheduler::RunPass();
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
  Engine::Reset();
}
BENCHMARK(BM_TaskResume);

void BM_RefCheck(benchmark::State& state) {
  Engine::Reset();
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(GameObject::Create("r"));
  for (auto _ : state) {
    int alive = 0;
    for (auto& r : refs) alive += r ? 1 : 0;
    benchmark::DoNotOptimize(alive);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  Engine::Reset();
}
BENCHMARK(BM_RefCheck);

}  // namespace

BENCHMARK_MAIN();
