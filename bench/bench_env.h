#pragma once
// What every benchmark of the game needs: the source tree's assets, a data folder of its own in
// the temp directory (so no player's saved preferences change a figure), and a quiet log.
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/application.h"

inline void UseBenchFolders(const std::string& name) {
  Log::SetStderr(false);
  auto data = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(data);
  Application::SetDataDir(data.string());
  Application::SetAssetsPath(std::string(CRICKET_ASSETS_DIR));
}
