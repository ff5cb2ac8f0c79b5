// Asset files: the input is one file of a copy of the assets folder, loaded as each kind of
// asset the game asks for (sprites, textures, materials, meshes, texts, templates), so that its
// references reach the project's real files.
#include <fstream>
#include <string>

#include "fuzz_env.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/resources.h"
#include "platform/scene/text_asset.h"
#include "platform/services/application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::Env();
  static const std::filesystem::path assets = [&] {
    auto a = dir / "assets";
    std::filesystem::copy(std::string(CRICKET_ASSETS_DIR), a,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(a / "fuzz");
    Application::SetAssetsPath(a.string());
    return a;
  }();
  {
    std::ofstream out(assets / "fuzz" / "input", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const TypeInfo* const types[] = {&TypeInfoOf<Sprite>(),    &TypeInfoOf<Texture2D>(),
                                   &TypeInfoOf<Material>(),  &TypeInfoOf<Mesh>(),
                                   &TypeInfoOf<TextAsset>(), &TypeInfoOf<GameObject>()};
  for (const TypeInfo* type : types) {
    std::string error;
    if (!Resources::Load("fuzz/input", type, &error) && error.empty())
      __builtin_trap();  // a failed load must say why
  }
  // Frees the assets and forgets the cache, so the next input loads afresh.
  Engine::Reset();
  return 0;
}
