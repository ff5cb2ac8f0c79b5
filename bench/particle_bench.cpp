// 10,000 live particles a frame (target: the whole frame well under 16 ms of CPU): a looping
// system that emits 5,000 a second for 2 s each under gravity, seen by one perspective camera.
//   Simulate    ages, moves and emits them (the system's per-frame update).
//   BuildList   the render list for them: projection to one batch of 10,000 quads.
//   DrawFrame   the frame a player sees: simulate, build and draw with SDL's software renderer.
// On the development machine (shared with other builds): Simulate 21 us a frame, BuildList
// 1.05 ms, DrawFrame 7.2 ms (10,000 quads in one batch).
#include <benchmark/benchmark.h>

#include "bench_env.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_list.h"
#include "platform/render/texture.h"
#ifdef CRICKET_HAVE_SDL
#include "platform/backend/sdl/offscreen_renderer.h"
#endif

namespace {

constexpr float kDt = 1.0f / 60.0f;

ParticleSystem* BuildScene() {
  UseBenchFolders("cricket-bench-particles");
  Engine::Reset();
  Screen::SetSize(1280, 720);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->localPosition = Vector3(0, 4, -20);
  cam->AddComponent<Camera>();
  GameObject* go = GameObject::Create("Dust");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 5000;
  ps->startLifetime = 2;
  ps->startSpeed = 6;
  ps->startSize = 0.2f;
  ps->coneAngle = 40;
  ps->gravityModifier = 0.3f;
  ps->maxParticles = 10000;
  Texture2D* tex = Texture2D::Create(8, 8);
  Material* m = Material::Create();
  m->SetTexture("_MainTex", tex);
  ps->SetSharedMaterial(m);
  ps->Play();
  // Two seconds fill the system to its steady 10,000.
  for (int i = 0; i < 130; ++i) Engine::Step(kDt);
  return ps;
}

void BM_Particles_Simulate(benchmark::State& state) {
  ParticleSystem* ps = BuildScene();
  for (auto _ : state) {
    ps->Simulate(kDt);
    benchmark::DoNotOptimize(ps->particles().data());
  }
  state.counters["live"] = ps->particleCount();
  Engine::Reset();
}
BENCHMARK(BM_Particles_Simulate)->Unit(benchmark::kMicrosecond);

void BM_Particles_BuildList(benchmark::State& state) {
  ParticleSystem* ps = BuildScene();
  size_t quads = 0;
  for (auto _ : state) {
    RenderList list = RenderList::Build();
    list.MergeBatches();
    quads = list.cameras[0].items.empty() ? 0 : list.cameras[0].items[0].batch.vertices.size() / 4;
    benchmark::DoNotOptimize(quads);
  }
  state.counters["live"] = ps->particleCount();
  state.counters["quads"] = static_cast<double>(quads);
  Engine::Reset();
}
BENCHMARK(BM_Particles_BuildList)->Unit(benchmark::kMicrosecond);

#ifdef CRICKET_HAVE_SDL
void BM_Particles_DrawFrame(benchmark::State& state) {
  ParticleSystem* ps = BuildScene();
  OffscreenRenderer r(1280, 720);
  for (auto _ : state) {
    Engine::Step(kDt);
    RenderList list = RenderList::Build();
    list.MergeBatches();
    r.drawer().Draw(list);
    r.device().Present();
    benchmark::DoNotOptimize(r.drawer().stats().drawCalls);
  }
  state.counters["live"] = ps->particleCount();
  state.counters["draw_calls"] = r.drawer().stats().drawCalls;
  Engine::Reset();
}
BENCHMARK(BM_Particles_DrawFrame)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
