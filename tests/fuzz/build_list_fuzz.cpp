// The build list (scenes/build.json): read from an assets folder of its own, so that the
// input is the file the game reads at start.
#include <fstream>

#include "fuzz_env.h"
#include "platform/core/scene.h"
#include "platform/services/application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::Env();
  static const std::filesystem::path assets = [&] {
    std::filesystem::create_directories(dir / "assets" / "scenes");
    return dir / "assets";
  }();
  {
    std::ofstream out(assets / "scenes" / "build.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Application::SetAssetsPath(assets.string());
  if (SceneManager::LoadBuildList()) {
    for (const std::string& path : SceneManager::buildList()) SceneManager::BuildIndexOf(path);
  }
  SceneManager::SetBuildList({});
  return 0;
}
