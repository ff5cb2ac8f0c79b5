// The game's entry point: command line, backend choice, first scene, frame loop.
#include <cstdio>
#include <cstdlib>

#include "app/options.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

namespace {

int RunHeadless(const Options& o) {
  HeadlessBackend backend(o.width, o.height);
  Engine::SetBackend(&backend);
  bool ok = o.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(o.scene);
  if (!ok) {
    Engine::SetBackend(nullptr);
    return 1;
  }
  int frames = o.frames >= 0 ? o.frames : 60 * 60 * 10;
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) Engine::Step(o.dt);
  std::printf("Ran %d frames of scene %s (%.2f s of game time)\n", Time::frameCount,
              SceneManager::GetActiveScene()->name.c_str(), Time::time);
  Engine::SetBackend(nullptr);
  return 0;
}

}  // namespace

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
  if (!std::getenv("CRICKET_ASSETS")) Application::SetAssetsPath(std::string(CRICKET_SOURCE_DIR) + "/assets");
  if (!o.dataDir.empty()) Application::SetDataDir(o.dataDir);
  if (o.seedGiven) Random::InitState(o.seed);
  if (!SceneManager::LoadBuildList()) return 1;

  Application::isHeadless = true;
  int rc = RunHeadless(o);
  PlayerPrefs::Save();
  Engine::Shutdown();
  return rc;
}
