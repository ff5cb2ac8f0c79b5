// The game's entry point: command line, log, assets and data folders, then one run.
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/install_paths.h"
#include "app/log_output.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "app/run.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

// Under the sanitizers everything is freed, so that the leak check sees what was left; in a
// web page main returns while the frames go on.
#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
#define CRICKET_FREE_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRICKET_FREE_AT_EXIT 1
#endif
#endif
#ifndef CRICKET_FREE_AT_EXIT
#define CRICKET_FREE_AT_EXIT 0
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pixel buffers (decoded art, layers, prepared copies) come and go in megabytes. A fixed
  // threshold keeps each in its own mapping, handed back when freed; the default one rises
  // after the first such free, and later buffers then stay resident in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // First, so that no later start-up step (SDL among them) takes these signals over.
  InstallQuitSignals();
  Options o = ParseOptions(argc, argv);
  if (o.help) {
    std::fputs(HelpText(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("cricket %s\n", GameVersion());
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "cricket: %s\nTry 'cricket --help' for the options.\n", o.error.c_str());
    return 2;
  }
  RouteLog(o.verbosity, stderr);
  std::string error;
  if (!LocateAssets(&error)) {
    std::fprintf(stderr, "cricket: %s\n", error.c_str());
    return 1;
  }
  if (!o.dataDir.empty()) Application::SetDataDir(o.dataDir);
  if (o.seedGiven) Random::InitState(o.seed);
  RemoveStaleTemporaries(PlayerPrefs::filePath());
  if (!SceneManager::LoadBuildList()) return 1;

  int rc = RunApp(o);
  // The quit hooks first: what they store is saved with the rest.
  Engine::RunQuitHooks();
  PlayerPrefs::Save();
  if (int sig = QuitSignal()) rc = 128 + sig;
#if CRICKET_FREE_AT_EXIT
  Engine::Reset();
  return rc;
#else
  // All the game keeps is on disk now (files are written whole before this point, and the
  // window and sound card were closed with their back end): the objects, caches and pools are
  // left for the system to take back at once rather than freed one by one.
  std::fflush(nullptr);
  std::_Exit(rc);
#endif
}
