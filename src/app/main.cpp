// The game's entry point: command line, backend choice, first scene, frame loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/autoplay.h"
#include "app/options.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#ifdef CRICKET_HAVE_SDL
#include <chrono>
#include <memory>
#include <thread>

#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/services/image_codec.h"
#endif

namespace {

#ifdef CRICKET_HAVE_SDL
int SaveScreenshot(const std::string& path, Bitmap image) {
  if (image.rgba.empty()) {
    std::fprintf(stderr, "cricket: no frame was drawn for the screenshot\n");
    return 1;
  }
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  if (!ImageCodec::SavePng(path, image)) {
    std::fprintf(stderr, "cricket: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("Saved a %dx%d screenshot to %s\n", image.width, image.height, path.c_str());
  return 0;
}
#endif

// --scene, else the first scene of the build list; unhooks the backend when it fails to load.
bool LoadFirstScene(const Options& o) {
  bool ok = o.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(o.scene);
  if (!ok) Engine::SetBackend(nullptr);
  return ok;
}

// A screenshot is taken on the last of --frames, 60 by default.
int ScreenshotFrames(const Options& o) { return std::max(1, o.frames >= 0 ? o.frames : 60); }

int RunHeadless(const Options& o) {
#ifdef CRICKET_HAVE_SDL
  OffscreenBackend backend(o.width, o.height);  // draws only the frame to be captured
  backend.renderer.drawDebugLines = o.debugLines;
#else
  if (!o.screenshot.empty()) {
    std::fprintf(stderr, "cricket: screenshots need the SDL backend\n");
    return 1;
  }
  HeadlessBackend backend(o.width, o.height);
#endif
  Engine::SetBackend(&backend);
  if (!LoadFirstScene(o)) return 1;
  int frames = o.frames >= 0 ? o.frames : 60 * 60 * 10;
  if (!o.screenshot.empty()) frames = ScreenshotFrames(o);
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
#ifdef CRICKET_HAVE_SDL
    backend.captureNextFrame = !o.screenshot.empty() && i == frames - 1;
#endif
    Engine::Step(o.dt);
  }
  std::printf("Ran %d frames of scene %s (%.2f s of game time)\n", Time::frameCount,
              SceneManager::GetActiveScene()->name.c_str(), Time::time);
  Engine::SetBackend(nullptr);
#ifdef CRICKET_HAVE_SDL
  if (!o.screenshot.empty()) return SaveScreenshot(o.screenshot, backend.capture);
#endif
  return 0;
}

#ifdef CRICKET_HAVE_SDL
bool WantWindow(const Options& o) {
  return !o.headless && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
}

// The desktop loop: real frame times (clamped, so a stall does not jump the game), paced by
// vsync, else by Application::targetFrameRate. Screenshots use the fixed --dt so that the
// same frames give the same picture.
int RunWindowed(const Options& o) {
  SdlWindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.debugLines = o.debugLines;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Create(w, &error);
  if (!backend) {
    std::fprintf(stderr, "cricket: %s; running without a window\n", error.c_str());
    Application::isHeadless = true;
    return RunHeadless(o);
  }
  Engine::SetBackend(backend.get());
  if (!LoadFirstScene(o)) return 1;
  bool shot = !o.screenshot.empty();
  int frames = shot ? ScreenshotFrames(o) : o.frames;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  float dt = 1.0f / 60.0f;
  for (int i = 0; !Application::quitRequested() && (frames < 0 || i < frames); ++i) {
    Clock::time_point start = Clock::now();
    if (i > 0) dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.001f, 0.1f);
    last = start;
    backend->captureNextFrame = shot && i == frames - 1;
    Engine::Step(shot ? o.dt : dt);
    if (!backend->vsync() && Application::targetFrameRate > 0)
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<float>(1.0f / Application::targetFrameRate)));
  }
  Engine::SetBackend(nullptr);
  return shot ? SaveScreenshot(o.screenshot, backend->capture) : 0;
}
#endif

int Run(const Options& o) {
  Application::isHeadless = true;
#ifdef CRICKET_HAVE_SDL
  if (!o.autoplay && WantWindow(o)) {
    Application::isHeadless = false;
    return RunWindowed(o);
  }
#endif
  return o.autoplay ? RunAutoplay(o) : RunHeadless(o);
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
  if (!std::getenv("CRICKET_ASSETS"))
    Application::SetAssetsPath(std::string(CRICKET_SOURCE_DIR) + "/assets");
  if (!o.dataDir.empty()) Application::SetDataDir(o.dataDir);
  if (o.seedGiven) Random::InitState(o.seed);
  if (!SceneManager::LoadBuildList()) return 1;

  int rc = Run(o);
  PlayerPrefs::Save();
  Engine::Shutdown();
  return rc;
}
