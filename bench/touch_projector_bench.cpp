// The touch projector's step with 10 fingers held on a wall of 200 relay colliders (20 x 10
// boxes in front of the main camera), beside the same step with no touches. Each iteration is
// one frame's TouchProjector::Update: a ray per touch into the physics world, the relay looked
// up on the hit object and its over event raised to a handler that counts (the "events" counter
// checks that every touch reached a relay in every frame). Target: 10 touches <= 50 us a frame.
// The Frame pair runs the whole Engine::Step around it for scale. Most of the 10-touch step is
// the physics world taking in the 200 transforms once before the rays.
// On the development machine (busy): ProjectorStep/0 0.01 us, ProjectorStep/10 28-33 us;
// Frame/0 20 us, Frame/10 48 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_env.h"
#include "framework/core/mouse_message_relay.h"
#include "framework/core/touch_projector.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

long events = 0;  // over events heard by the relays' handlers

TouchProjector* Build(int touches) {
  UseBenchFolders("cricket-bench-touch");
  Engine::Reset();
  Input::Reset();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -30});
  Camera* camera = cam->AddComponent<Camera>();
  std::vector<Vector3> centres;
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 20; ++col) {
      GameObject* go = GameObject::Create("Box");
      Vector3 p(static_cast<float>(col) * 1.2f - 11.4f, static_cast<float>(row) * 1.2f - 5.4f, 0);
      go->transform()->SetPosition(p);
      go->AddComponent<BoxCollider>();
      auto* relay = go->AddComponent<MouseMessageRelay>();
      relay->OnOver.Subscribe([](MouseMessageRelay*) { ++events; });
      centres.push_back(p);
    }
  }
  Engine::Step(kDt);  // the relays start and put a projector on the camera
  TouchProjector* projector = cam->GetComponent<TouchProjector>();
  for (int i = 0; i < touches; ++i) {
    Vector3 s = camera->WorldToScreenPoint(centres[(i * 37) % centres.size()]);
    Input::TouchDown(i + 1, Vector2(s.x, s.y));
  }
  Engine::Step(kDt);  // the touches began; from now on they are held still
  events = 0;
  return projector;
}

void ProjectorStep(benchmark::State& state) {
  int touches = static_cast<int>(state.range(0));
  TouchProjector* projector = Build(touches);
  for (auto _ : state) {
    projector->Update();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
  if (events != static_cast<long>(state.iterations()) * touches)
    state.SkipWithError("a touch missed its relay");
  Engine::Reset();
  Input::Reset();
}
BENCHMARK(ProjectorStep)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state) {
  int touches = static_cast<int>(state.range(0));
  Build(touches);
  for (auto _ : state) Engine::Step(kDt);
  state.counters["events"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
  if (events != static_cast<long>(state.iterations()) * touches)
    state.SkipWithError("a touch missed its relay");
  Engine::Reset();
  Input::Reset();
}
BENCHMARK(Frame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
