#include "app/run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/backends.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/image_codec.h"
#include "platform/services/page_bridge.h"

namespace {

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

// --frames, else: 60 for a picture, three hours of play for the bot, ten minutes off-screen,
// no limit in a window.
int FramesFor(const Options& o, const AppBackend& b) {
  if (!o.screenshot.empty()) return std::max(1, o.frames >= 0 ? o.frames : 60);
  if (o.frames >= 0) return o.frames;
  if (o.autoplay) return static_cast<int>(3 * 3600 / o.dt);
  return b.windowed() ? -1 : 60 * 60 * 10;
}

// A window that failed to start left a warning; one that was not tried, its table's reason.
std::string WhyNoWindow(const Options& o, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings)
    if (w.rfind("window: ", 0) == 0) return w.substr(8);
  for (const BackendEntry& e : BackendTable())
    if (std::string(e.name) == "window") return e.declines(o);
  return "this build has no window back end";
}

// A JavaScript string literal of `s`.
std::string JsString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string SceneEventScript(const std::string& scene) {
  return "document.dispatchEvent(new CustomEvent(\"cricket:scene\", {detail: " + JsString(scene) +
         "}))";
}

int RunApp(const Options& o) {
  std::vector<std::string> warnings;
  std::string error;
  std::unique_ptr<AppBackend> backend = ChooseBackend(o, BackendTable(), &warnings, &error);
  for (const std::string& w : warnings) std::fprintf(stderr, "cricket: %s\n", w.c_str());
  if (!backend) {
    std::fprintf(stderr, "cricket: %s\n", error.c_str());
    return 2;
  }
  if (WindowAsked(o) && !backend->windowed()) {
    std::fprintf(stderr, "cricket: a window was asked for and none opened: %s\n",
                 WhyNoWindow(o, warnings).c_str());
    return 1;
  }
  Application::isHeadless = !backend->windowed();
  Engine::SetBackend(&backend->engine());

  FrameLoop loop;
  loop.pacing = PacingFor(o, *backend);
  loop.frames = FramesFor(o, *backend);
  loop.captureLast = !o.screenshot.empty();

  // A scene the game asks for later (the splash's way to the menu, a reload) that cannot be built
  // leaves nothing to play: stop with the error rather than stay on the last screen.
  // Static: in a web page the frames run after this function's stack is gone.
  static bool sceneFailed;
  sceneFailed = false;
  int failedId = SceneManager::sceneLoadFailed.Subscribe([](const std::string& scene) {
    std::fprintf(stderr, "cricket: the game cannot go on: scene %s couldn't be loaded\n",
                 scene.c_str());
    sceneFailed = true;
    Application::Quit();
  });

  // The page hears of each scene the game loads (its own code, and tests, wait for the menu).
  int loadedId = -1;
  if (PageBridge::available())
    loadedId = SceneManager::sceneLoaded.Subscribe(
        [](Scene* scene) { PageBridge::Evaluate(SceneEventScript(scene ? scene->name : "")); });

  int rc = 0;
  if (o.autoplay) {
    rc = RunAutoplay(o, *backend, loop);
  } else {
    bool ok = o.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(o.scene);
    if (!ok) {
      SceneManager::sceneLoadFailed.Unsubscribe(failedId);
      Engine::SetBackend(nullptr);
      return 1;
    }
    loop.Run(*backend);
    if (!backend->windowed())
      std::printf("Ran %d frames of scene %s (%.2f s of game time)\n", Time::frameCount,
                  SceneManager::GetActiveScene()->name.c_str(), Time::time);
  }
  SceneManager::sceneLoadFailed.Unsubscribe(failedId);
  if (loadedId >= 0) SceneManager::sceneLoaded.Unsubscribe(loadedId);
  if (sceneFailed && rc == 0) rc = 1;
  Engine::SetBackend(nullptr);
  // The picture is what was asked for: it decides the exit code, also for an unfinished bot.
  if (loop.captureLast) return SaveScreenshot(o.screenshot, std::move(loop.picture));
  return rc;
}
