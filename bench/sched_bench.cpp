// Scheduler and destroy scaling: task endings, resumes and destroying task owners.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/reflect/reflect.h"

namespace {
// Overrides nothing, so it adds no update work of its own to the figures; it is there to own
// tasks.
class TaskOwner : public Behaviour {};
}  // namespace

VLM_REGISTER(TaskOwner, Behaviour);

namespace {

// Suspends once and finishes at its first resume, so one pass ends it.
Task WaitOneFrame() { co_await NextFrame(); }
// Never finishes by itself; it goes when its owner is destroyed or the engine is reset.
Task Forever() {
  for (;;) co_await NextFrame();
}

// n tasks that all end in the same task pass: the cost per ending.
void BM_SchedTaskEnding(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  auto* c = GameObject::Create("t")->AddComponent<TaskOwner>();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i) c->StartTask(WaitOneFrame());
    // A NextFrame wait is due only once the frame count has moved on, so without this the pass
    // would end no task. Raising it by hand instead of calling Engine::Step keeps the rest of a
    // frame out of the timing.
    ++Time::frameCount;
    state.ResumeTiming();
    Scheduler::RunPass();
  }
  benchmark::DoNotOptimize(Scheduler::RunningCount());
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_SchedTaskEnding)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The tasks are started once and wait again after every resume, so each pass resumes the same n
// tasks.
void BM_SchedTaskResume(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  auto* c = GameObject::Create("t")->AddComponent<TaskOwner>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) c->StartTask(Forever());
  for (auto _ : state) {
    ++Time::frameCount;
    Scheduler::RunPass();
  }
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_SchedTaskResume)->Arg(1000)->Arg(100000);

// n root objects, each running a task, destroyed in one frame.
void BM_SchedDestroyOwners(benchmark::State& state) {
  Log::SetStderr(false);
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> objs;
  for (auto _ : state) {
    state.PauseTiming();
    // The pointers left from the previous iteration name destroyed objects and must not be
    // destroyed again.
    objs.clear();
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("o");
      go->AddComponent<TaskOwner>()->StartTask(Forever());
      objs.push_back(go);
    }
    // Starts the new behaviours while the clock is paused, so that cost is not charged to the
    // destroys.
    Engine::Step(0.0f);
    state.ResumeTiming();
    for (GameObject* go : objs) Object::Destroy(go);
    // Destroy only marks the objects; the end of this step removes them, so it has to be timed as
    // well.
    Engine::Step(0.0f);
  }
  benchmark::DoNotOptimize(Scheduler::RunningCount());
  Engine::Reset();
}
BENCHMARK(BM_SchedDestroyOwners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
