// Scene file costs: building a 1,000-object scene (target: under 20 ms) and bringing it to life;
// the shipped match scene built from its text (parsed every time) and loaded again from its
// unchanged file (the file read and compared, the tree kept from the first parse).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/services/file_io.h"

namespace {

// 100 roots with 9 children each; every object has a renderer and refers to its root.
std::string ThousandObjects() {
  std::string s = "{\"objects\": [\n";
  // Commas go before every entry but the first, so for r = 0 nothing is added and the array never
  // ends in a trailing comma, which JSON forbids. The child loop does the same.
  for (int r = 0; r < 100; ++r) {
    // Root 7 gets the id "r7" and its fourth child "r7c3", so no two ids in the text clash and
    // each reference has exactly one object to name.
    std::string id = "r" + std::to_string(r);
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
      // The button's target names the enclosing root by id, so a build also has 900 references
      // between objects to deal with, one per child.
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

// Times the build from text alone; the text is made once, before the loop.
void BM_BuildThousandObjectScene(benchmark::State& state) {
  Log::SetStderr(false);
  const std::string text = ThousandObjects();
  for (auto _ : state) {
    // A fresh vector each time round, so the pointers destroyed below are never seen by the next
    // build.
    std::vector<GameObject*> roots;
    std::string error;
    if (!SceneFile::BuildFromText(text, "bench.json", roots, &error))
      state.SkipWithError(error.c_str());
    // Removal is untimed, but has to happen here: otherwise the scenes of earlier iterations would
    // pile up while later ones are measured.
    state.PauseTiming();
    for (GameObject* go : roots) Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  // 100 roots and 100 * 9 children make the 1,000 objects counted per iteration.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_BuildThousandObjectScene)->Unit(benchmark::kMillisecond);

// Same text and build as the benchmark above, with BringToLife inside the timed part, so the
// difference between the two results is roughly the cost of that step.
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
    Engine::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndBringToLife)->Unit(benchmark::kMillisecond);

// Emptying the list matters as much as destroying: callers pass the same vector to the next build,
// and old pointers left in it would be destroyed twice.
void DestroyAll(std::vector<GameObject*>& roots) {
  for (GameObject* go : roots) Object::DestroyImmediate(go);
  roots.clear();
}

const char* const kMatchScene = "scenes/match.json";

void BM_BuildMatchSceneFromText(benchmark::State& state) {
  UseBenchFolders("cricket-scene-bench");
  std::string text;
  if (!FileIO::ReadAllText(Application::assetsPath() + "/" + kMatchScene, text)) {
    state.SkipWithError("cannot read the match scene");
    return;
  }
  std::vector<GameObject*> roots;
  std::string error;
  // The first build loads the art and templates it names; every timed one parses the text.
  if (!SceneFile::BuildFromText(text, kMatchScene, roots, &error))
    state.SkipWithError(error.c_str());
  DestroyAll(roots);
  for (auto _ : state) {
    if (!SceneFile::BuildFromText(text, kMatchScene, roots, &error))
      state.SkipWithError(error.c_str());
    state.PauseTiming();
    DestroyAll(roots);
    state.ResumeTiming();
  }
  // The text is read once and parsed whole in each iteration, so its size times the iterations
  // gives the throughput.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  Engine::Reset();
}
BENCHMARK(BM_BuildMatchSceneFromText)->Unit(benchmark::kMillisecond);

void BM_LoadMatchSceneFileAgain(benchmark::State& state) {
  UseBenchFolders("cricket-scene-bench");
  std::vector<GameObject*> roots;
  std::string error;
  // This untimed first load does the parse, leaving the timed loop to measure repeat loads only.
  if (!SceneFile::BuildFromFile(kMatchScene, roots, &error)) state.SkipWithError(error.c_str());
  DestroyAll(roots);
  for (auto _ : state) {
    if (!SceneFile::BuildFromFile(kMatchScene, roots, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    DestroyAll(roots);
    state.ResumeTiming();
  }
  Engine::Reset();
}
BENCHMARK(BM_LoadMatchSceneFileAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
