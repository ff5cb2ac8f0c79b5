// Engine costs against honest baselines, each at 1k, 10k and 100k: frame dispatch beside a loop
// of real virtual calls (objects whose type the optimiser cannot see, in one array, in one
// array at a behaviour's size, and scattered), by-name messages, task resumes and endings, and
// destroying objects that own tasks. Targets: dispatch within 1.5x the compact loop; a message
// under 25 ns; a resume under 15 ns and an ending flat from 1k to 100k; 10k destroys with tasks
// under 15 ms.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baselines.h"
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
  void Hop() { ++n; }
};
class Quiet1 : public Behaviour {};
class Quiet2 : public Behaviour {};
class Quiet3 : public Behaviour {};

}  // namespace

static_assert(sizeof(Counter) == kBehaviourSizedBytes, "the behaviour-sized baseline is stale");

VLM_REGISTER(Counter, Behaviour).Method("Hit", &Counter::Hit).Method("Hop", &Counter::Hop);
VLM_REGISTER(Quiet1, Behaviour);
VLM_REGISTER(Quiet2, Behaviour);
VLM_REGISTER(Quiet3, Behaviour);

namespace {

void Scales(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }

// One virtual call per object, every call counted.
template <class Objects>
void VirtualCallLoop(benchmark::State& state) {
  Objects objs(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    for (PlainBase* o : objs.all()) o->Update();
    benchmark::ClobberMemory();
  }
  if (objs.Total() != static_cast<long>(state.iterations()) * state.range(0))
    state.SkipWithError("calls were skipped");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline of dispatch: objects side by side.
void BM_VirtualCallLoopCompact(benchmark::State& state) { VirtualCallLoop<CompactObjects>(state); }
BENCHMARK(BM_VirtualCallLoopCompact)->Apply(Scales);

// The same, each object the size of a behaviour: the memory a frame walks, without the engine.
struct BehaviourSizedObjects : CompactObjects {
  explicit BehaviourSizedObjects(size_t n) : CompactObjects(n, true) {}
};
void BM_VirtualCallLoopCompactBehaviourSized(benchmark::State& state) {
  VirtualCallLoop<BehaviourSizedObjects>(state);
}
BENCHMARK(BM_VirtualCallLoopCompactBehaviourSized)->Apply(Scales);

// The same calls with every object allocated on its own and visited in a shuffled order.
void BM_VirtualCallLoopScattered(benchmark::State& state) {
  VirtualCallLoop<ScatteredObjects>(state);
}
BENCHMARK(BM_VirtualCallLoopScattered)->Apply(Scales);

std::vector<Counter*> MakeCounters(int n) {
  std::vector<Counter*> all;
  all.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) all.push_back(GameObject::Create("c")->AddComponent<Counter>());
  return all;
}

// The engine's own behaviours, called through a plain loop of virtual calls.
void BM_PlainLoopOverTheSameBehaviours(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  std::vector<Counter*> counters = MakeCounters(static_cast<int>(state.range(0)));
  std::vector<Behaviour*> all(counters.begin(), counters.end());
  for (auto _ : state) {
    for (Behaviour* b : all) b->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_PlainLoopOverTheSameBehaviours)->Apply(Scales);

void BM_EngineUpdateDispatch(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  std::vector<Counter*> all = MakeCounters(static_cast<int>(state.range(0)));
  Engine::Step(0.0f);  // Start everyone
  const int before = all.front()->n;
  for (auto _ : state) {
    // A frame with no time passing: Update and LateUpdate dispatch dominate.
    Engine::Step(0.0f);
  }
  if (all.back()->n - before != static_cast<int>(state.iterations()))
    state.SkipWithError("Update was not called every frame");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_EngineUpdateDispatch)->Apply(Scales);

// N objects with five components (the transform and four behaviours), one of which, `last` for
// the final object, counts what it receives.
std::vector<GameObject*> FiveComponentTargets(int64_t n, Counter*& last) {
  std::vector<GameObject*> targets;
  targets.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("target");
    go->AddComponent<Quiet1>();
    go->AddComponent<Quiet2>();
    last = go->AddComponent<Counter>();
    go->AddComponent<Quiet3>();
    targets.push_back(go);
  }
  return targets;
}

// One by-name message to each of N objects with five components, one of which takes it.
void BM_SendMessageFiveComponents(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  Counter* last = nullptr;
  const std::vector<GameObject*> targets = FiveComponentTargets(state.range(0), last);
  const std::string name = "Hit";
  for (auto _ : state)
    for (GameObject* go : targets) go->SendMessage(name);
  if (last->n != static_cast<int>(state.iterations())) state.SkipWithError("messages were lost");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_SendMessageFiveComponents)->Apply(Scales);

// The same objects sent two names in turn, so no send repeats the one before it on the object.
void BM_SendTwoMessagesInTurn(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  Counter* last = nullptr;
  const std::vector<GameObject*> targets = FiveComponentTargets(state.range(0), last);
  const std::string hit = "Hit", hop = "Hop";
  for (auto _ : state)
    for (GameObject* go : targets) {
      go->SendMessage(hit);
      go->SendMessage(hop);
    }
  if (last->n != 2 * static_cast<int>(state.iterations()))
    state.SkipWithError("messages were lost");
  state.SetItemsProcessed(2 * state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_SendTwoMessagesInTurn)->Apply(Scales);

Task Forever() {
  for (;;) co_await NextFrame();
}
Task OneFrame() { co_await NextFrame(); }

// N waiting tasks, each resumed once a frame.
void BM_TaskResume(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  auto* c = GameObject::Create("t")->AddComponent<Counter>();
  for (int i = 0; i < state.range(0); ++i) c->StartTask(Forever());
  for (auto _ : state) {
    ++Time::frameCount;  // waits resume from the next frame on
    Scheduler::RunPass();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_TaskResume)->Apply(Scales);

// N tasks that all end in the same frame; items are endings.
void BM_TaskEnding(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  auto* c = GameObject::Create("t")->AddComponent<Counter>();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < state.range(0); ++i) c->StartTask(OneFrame());
    ++Time::frameCount;
    state.ResumeTiming();
    Scheduler::RunPass();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_TaskEnding)->Apply(Scales)->Unit(benchmark::kMicrosecond);

// N objects, each with a behaviour running a task, destroyed in one frame.
void BM_DestroyObjectsWithTasks(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GameObject*> all;
    for (int i = 0; i < state.range(0); ++i) {
      GameObject* go = GameObject::Create("d");
      go->AddComponent<Counter>()->StartTask(Forever());
      all.push_back(go);
    }
    Engine::Step(0.0f);  // Start everyone
    state.ResumeTiming();
    for (GameObject* go : all) Object::Destroy(go);
    Engine::Step(0.0f);  // the destroys happen at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_DestroyObjectsWithTasks)->Apply(Scales)->Unit(benchmark::kMillisecond);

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
