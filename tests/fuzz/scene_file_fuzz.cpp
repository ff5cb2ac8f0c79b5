// Scene and template files: any text builds objects or is refused with a message, and what was
// built is destroyed again without a trace.
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  std::vector<GameObject*> roots;
  std::string error;
  if (SceneFile::BuildFromText(fuzz::Text(data, size), "fuzz.json", roots, &error)) {
    for (GameObject* root : roots) Object::DestroyImmediate(root);
  } else if (error.empty()) {
    __builtin_trap();  // a refusal must say why
  }
  // Frees the assets the file loaded and forgets the cache.
  Engine::Reset();
  return 0;
}
