#pragma once
// Shared by the fuzz targets: a quiet engine that reads the project's assets and keeps its saved
// data and scratch files in a folder of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/application.h"

namespace fuzz {

/// Sets the engine up once per process; returns a scratch folder the target may write in.
inline const std::filesystem::path& Env() {
  static const std::filesystem::path dir = [] {
    // Every input logs its failure: standard error would drown the fuzzer's own report.
    Log::SetStderr(false);
    // Saves flush to disk: in memory, where there is such a folder, they cost no disk wait.
    std::error_code e;
    auto base = std::filesystem::is_directory("/dev/shm", e)
                    ? std::filesystem::path("/dev/shm")
                    : std::filesystem::temp_directory_path();
    // A target that found a fault ends without its exit handlers: clear what those left.
    const std::string prefix = "cricket-fuzz-";
    for (const auto& entry : std::filesystem::directory_iterator(base, e)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0 &&
          !std::filesystem::exists("/proc/" + name.substr(prefix.size()), e))
        std::filesystem::remove_all(entry.path(), e);
    }
    auto d = base / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "data");
    static std::filesystem::path removeAtExit = d;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    Application::SetDataDir((d / "data").string());
    Application::SetAssetsPath(std::string(CRICKET_ASSETS_DIR));
    return d;
  }();
  return dir;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
