// The game's entry point: command line, assets and data folders, then one run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/run.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

int main(int argc, char** argv) {
  Options o = ParseOptions(argc, argv);
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "cricket: %s\n%s", o.error.c_str(), UsageText());
    return 2;
  }
  if (!std::getenv("CRICKET_ASSETS"))
    Application::SetAssetsPath(std::string(CRICKET_SOURCE_DIR) + "/assets");
  if (!o.dataDir.empty()) Application::SetDataDir(o.dataDir);
  if (o.seedGiven) Random::InitState(o.seed);
  if (!SceneManager::LoadBuildList()) return 1;

  int rc = RunApp(o);
  PlayerPrefs::Save();
  Engine::Shutdown();
  return rc;
}
