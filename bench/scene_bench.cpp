// Scene file costs: building a 1,000-object scene (target: under 20 ms) and bringing it to life.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_file.h"

namespace {

// 100 roots with 9 children each; every object has a renderer and refers to its root.
std::string ThousandObjects() {
  // The JSON is joined by hand without escaping, which works because the inserted values are plain
  // numbers and ids made of letters and digits.
  std::string s = "{\"objects\": [\n";
  for (int r = 0; r < 100; ++r) {
    std::string id = "r" + std::to_string(r);
    // The comma goes before each root but the first, since JSON allows none after the last
    // element.
    s += r ? ",\n" : "";
    s += "{\"id\": \"" + id + "\", \"name\": \"Root " + std::to_string(r) +
         "\", \"tag\": \"Untagged\", \"layer\": 0,"
         " \"transform\": {\"position\": [" +
         std::to_string(r) +
         ", 0, 1], \"rotation\": [0, 45, 0], \"scale\": [1, 1, 1]},"
         " \"components\": [{\"type\": \"SpriteRenderer\", \"sortingOrder\": 1, \"color\": [1, "
         "0.5, 0.25, 1]}],"
         " \"children\": [";
    for (int c = 0; c < 9; ++c) {
      s += c ? ", " : "";
      // A child's id joins its root's id and its own number: child 3 of root 12 is r12c3. Its
      // Button points back to r12, so the scene holds 900 references by id to resolve.
      s += "{\"id\": \"" + id + "c" + std::to_string(c) +
           "\", \"name\": \"Child\", \"transform\": {\"position\": [0, " + std::to_string(c) +
           ", 0]}, \"components\": [{\"type\": \"SpriteRenderer\", \"flipX\": true,"
           " \"sortingLayerName\": \"Default\"}, {\"type\": \"Button\", \"targetGraphic\": null,"
           " \"onClick\": [{\"target\": {\"ref\": \"" +
           id + "\"}, \"method\": \"SetActive\", \"argumentKind\": \"Bool\"}]}]}";
    }
    s += "]}";
  }
  return s + "\n]}";
}

// The text is made once, outside the loop, so only parsing and building are timed. The roots are
// destroyed with the clock paused, and at once, so that objects do not pile up from one iteration
// to the next.
void BM_BuildThousandObjectScene(benchmark::State& state) {
  Log::SetStderr(false);
  const std::string text = ThousandObjects();
  for (auto _ : state) {
    std::vector<GameObject*> roots;
    std::string error;
    if (!SceneFile::BuildFromText(text, "bench.json", roots, &error))
      state.SkipWithError(error.c_str());
    state.PauseTiming();
    for (GameObject* go : roots) Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  // Counts objects, not scenes: 100 roots plus 900 children per iteration.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildThousandObjectScene)->Unit(benchmark::kMillisecond);

// Builds from the same text as BM_BuildThousandObjectScene, so the difference between the two
// figures is roughly the cost of BringToLife.
void BM_BuildAndBringToLife(benchmark::State& state) {
  Log::SetStderr(false);
  const std::string text = ThousandObjects();
  for (auto _ : state) {
    std::vector<GameObject*> roots;
    std::string error;
    if (!SceneFile::BuildFromText(text, "bench.json", roots, &error))
      state.SkipWithError(error.c_str());
    engine_detail::BringToLife(roots, SceneManager::GetActiveScene());
    state.PauseTiming();
    // The objects are live in the active scene by now, so the whole engine is reset, untimed, and
    // the next iteration starts empty.
    Engine::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndBringToLife)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
