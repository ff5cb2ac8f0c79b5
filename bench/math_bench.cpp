// Per-frame math costs: transform composition, rotation of vectors and score text.
#include <benchmark/benchmark.h>

#include "platform/core/math/math.h"
#include "platform/core/number_format.h"
#include "platform/core/random.h"

// The parent and the rotation are made before the loop, so an iteration pays for one TRS and one
// matrix product. DoNotOptimize keeps the compiler from dropping the unused result.
static void BM_TrsCompose(benchmark::State& state) {
  Matrix4x4 parent = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1});
  Quaternion r = Quaternion::Euler(5, 6, 7);
  for (auto _ : state) {
    Matrix4x4 world = parent * Matrix4x4::TRS({0, 1, 0}, r, {2, 2, 2});
    benchmark::DoNotOptimize(world);
  }
}
BENCHMARK(BM_TrsCompose);

static void BM_MatrixInverse(benchmark::State& state) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  for (auto _ : state) benchmark::DoNotOptimize(m.inverse());
}
BENCHMARK(BM_MatrixInverse);

// Each result is the next input, so the iterations form a chain that cannot be computed once and
// reused.
static void BM_QuaternionEulerRoundTrip(benchmark::State& state) {
  Vector3 e{10, 20, 30};
  for (auto _ : state) {
    e = Quaternion::Euler(e).eulerAngles();
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_QuaternionEulerRoundTrip);

// The vector is fed back too. A rotation keeps its length, so the values stay in range however
// many iterations run.
static void BM_RotateVector(benchmark::State& state) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Vector3 v{1, 2, 3};
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_RotateVector);

static void BM_FormatN1(benchmark::State& state) {
  float x = 7.0f / 3.0f;
  for (auto _ : state) benchmark::DoNotOptimize(NumberFormat::Format(x, "N1"));
}
BENCHMARK(BM_FormatN1);

// A fixed seed gives each run the same sequence of draws.
static void BM_RandomRange(benchmark::State& state) {
  Random::InitState(1);
  for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0.0f, 1.0f));
}
BENCHMARK(BM_RandomRange);

BENCHMARK_MAIN();
