// Sprite sheets: a template whose root carries a SpriteSheet, built and then cut into its
// sprites and searched for its animations, as the figures use them.
#include <string>
#include <vector>

#include "framework/animation/sprite_sheet.h"
#include "fuzz_env.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  std::vector<GameObject*> roots;
  std::string error;
  if (SceneFile::BuildFromText(fuzz::Text(data, size), "fuzz.sheet.json", roots, &error)) {
    for (GameObject* root : roots) {
      for (SpriteSheet* sheet : root->GetComponentsInChildren<SpriteSheet>(true)) {
        int count = sheet->SpriteCount();
        for (int i = -1; i <= count; ++i) {
          try {
            sheet->SpriteAt(i);
          } catch (const IndexError&) {
            if (i >= 0 && i < count) __builtin_trap();  // inside the sheet must not throw
          }
        }
        for (const SpriteAnimation& a : sheet->animations) sheet->FindAnimation(a.name);
      }
    }
  }
  // Frees the objects, the sprites and the textures they loaded.
  Engine::Reset();
  return 0;
}
