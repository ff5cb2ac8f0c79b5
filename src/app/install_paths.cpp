/*
 * Finds the asset folder from the executable's own location and passes it to Application.
 * LocateAssets chains the other functions: executable folder, candidate list, first candidate
 * holding the build list.
 */
#include "app/install_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/services/application.h"

#ifndef CRICKET_DATA_FROM_BIN
#define CRICKET_DATA_FROM_BIN "../share/cricket"
#endif

namespace fs = std::filesystem;

std::string ExecutableDir() {
  std::error_code ec;
  // The error_code overload does not throw, so a system without /proc yields an empty folder and
  // then no candidates.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path().string();
}

std::vector<std::string> AssetCandidates(const std::string& exeDir,
                                         const std::string& dataFromBin) {
  if (exeDir.empty()) return {};
  fs::path dir(exeDir);
  // For /opt/game/bin and the default path this gives /opt/game/bin/assets and
  // /opt/game/share/cricket; normalising removes the "..".
  return {(dir / "assets").string(), (dir / dataFromBin).lexically_normal().string()};
}

std::string FindAssets(const std::vector<std::string>& candidates) {
  std::error_code ec;
  for (const std::string& c : candidates)
    if (fs::is_regular_file(fs::path(c) / "scenes" / "build.json", ec)) return c;
  return {};
}

bool LocateAssets(std::string* error) {
  const char* env = std::getenv("CRICKET_ASSETS");
  // A non-empty variable is accepted as it is, without looking for the build list there.
  if (env && *env) return true;
  std::vector<std::string> candidates = AssetCandidates(ExecutableDir(), CRICKET_DATA_FROM_BIN);
  std::string found = FindAssets(candidates);
  if (!found.empty()) {
    Application::SetAssetsPath(found);
    return true;
  }
  if (error) {
    std::string where;
    for (const std::string& c : candidates) where += (where.empty() ? "" : " or ") + c;
    *error = "the game's assets are missing (no scenes/build.json in " +
             (where.empty() ? std::string("the program's folder") : where) +
             "); CRICKET_ASSETS can name their folder";
  }
  return false;
}
