/*
 * Picks the back end the program runs on and wraps it in an AppBackend for the frame loop.
 * ChooseBackend walks a table in order of preference, asking each entry first whether it declines
 * the options and then starting it, until one succeeds. The window wrapper also opens the sound
 * device and gives it up when destroyed. WindowAsked answers separately whether the options call
 * for a window, whatever ends up being started.
 */
#include "app/backends.h"

#include <cstdlib>

#include "app/options.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/page_bridge.h"
#ifdef CRICKET_HAVE_SDL
#include "platform/audio/audio.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_audio_device.h"
#include "platform/backend/sdl/sdl_backend.h"
#endif

namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

class HeadlessApp : public AppBackend {
 public:
  explicit HeadlessApp(const Options& o) : backend_(o.width, o.height) {}
  Backend& engine() override { return backend_; }
  const char* name() const override { return "headless"; }

 private:
  HeadlessBackend backend_;
};

std::string HeadlessDeclines(const Options& o) {
  if (!o.screenshot.empty()) return "it cannot draw the picture --screenshot asks for";
  return {};
}

// The error parameter is unnamed because this start has no failure to report.
std::unique_ptr<AppBackend> StartHeadless(const Options& o, std::string*) {
  return std::make_unique<HeadlessApp>(o);
}

#ifdef CRICKET_HAVE_SDL
// Draws only the frames asked for, so a run without a picture costs what headless does.
class OffscreenApp : public AppBackend {
 public:
  explicit OffscreenApp(const Options& o) : backend_(o.width, o.height) {
    backend_.renderer.drawDebugLines = o.debugLines;
  }
  bool ok() const { return backend_.renderer.ok(); }
  Backend& engine() override { return backend_; }
  const char* name() const override { return "off-screen"; }
  bool CanCapture() const override { return true; }
  void CaptureNextFrame(bool on) override { backend_.captureNextFrame = on; }
  // Moves the picture out, so each capture can be taken once.
  Bitmap TakeCapture() override { return std::move(backend_.capture); }

 private:
  OffscreenBackend backend_;
};

std::string OffscreenDeclines(const Options&) { return {}; }

std::unique_ptr<AppBackend> StartOffscreen(const Options& o, std::string* error) {
  auto app = std::make_unique<OffscreenApp>(o);
  // A constructor cannot return failure, so the renderer is asked after it is built, and a bad one
  // is dropped here for the next entry to be tried.
  if (!app->ok()) {
    if (error) *error = "SDL's software renderer could not be made";
    return nullptr;
  }
  return app;
}

// The player hears the game only with a window; without a sound card it plays on silently.
class WindowApp : public AppBackend {
 public:
  explicit WindowApp(std::unique_ptr<SdlBackend> b) : backend_(std::move(b)) {
    std::string why;
    if (std::unique_ptr<SdlAudioDevice> sound = SdlAudioDevice::Open(&why)) {
      Log::Info("Sound through " + sound->name() + " at " + std::to_string(sound->sampleRate()) +
                " Hz");
      // Audio takes ownership of the device; the message above reads its name and rate before the
      // move.
      Audio::SetDevice(std::move(sound));
    } else {
      Log::Warning("The game plays without sound: " + why);
    }
  }
  // The body runs before backend_ is destroyed, so Audio lets go of its device while the SDL back
  // end still exists.
  ~WindowApp() override { Audio::SetDevice(nullptr); }
  Backend& engine() override { return *backend_; }
  const char* name() const override { return "window"; }
  bool windowed() const override { return true; }
  bool vsync() const override { return backend_->vsync(); }
  bool CanCapture() const override { return true; }
  void CaptureNextFrame(bool on) override { backend_->captureNextFrame = on; }
  Bitmap TakeCapture() override { return std::move(backend_->capture); }

 private:
  std::unique_ptr<SdlBackend> backend_;
};

// A screenshot is no reason to decline, since the window can capture too.
std::string WindowDeclines(const Options& o) {
  if (o.headless) return "--headless asks for none";
  if (!HasVideoTarget()) return "there is no display (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER)";
  return {};
}

std::unique_ptr<AppBackend> StartWindow(const Options& o, std::string* error) {
  SdlWindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.debugLines = o.debugLines;
  w.fullScreen = o.fullScreen;
  w.title = WindowTitle();
  w.icon = WindowIcon();
  // Create writes its reason straight into the caller's error, which ChooseBackend reports.
  std::unique_ptr<SdlBackend> b = SdlBackend::Create(w, error);
  if (!b) return nullptr;
  return std::make_unique<WindowApp>(std::move(b));
}
#endif

}  // namespace

bool HasVideoTarget() {
  // A web page's canvas.
  if (PageBridge::available()) return true;
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

// The order matters: --headless wins over --fullscreen, and --fullscreen counts as asking even
// with no display or no window entry in the table.
bool WindowAsked(const Options& o) {
  if (o.headless) return false;
  if (o.fullScreen) return true;
  for (const BackendEntry& e : BackendTable())
    if (std::string(e.name) == "window") return HasVideoTarget();
  return false;
}

std::string WindowTitle() { return std::string("Cricket ") + GameVersion(); }

Bitmap WindowIcon() {
  const std::string path = Application::assetsPath() + "/art/gen/icon_256.png";
  Bitmap icon;
  std::string why;
  if (!ImageCodec::LoadFile(path, icon, &why)) {
    Log::Warning("The window has no icon: " + path + ": " + why);
    // Returns a fresh empty bitmap, so nothing a failed load left in icon gets out; a missing icon
    // costs only a warning.
    return {};
  }
  return icon;
}

const std::vector<BackendEntry>& BackendTable() {
  // Built once, on the first call. The order is the preference, and without SDL only headless
  // remains.
  static const std::vector<BackendEntry> table = {
#ifdef CRICKET_HAVE_SDL
      {"window", WindowDeclines, StartWindow},
      {"off-screen", OffscreenDeclines, StartOffscreen},
#endif
      {"headless", HeadlessDeclines, StartHeadless},
  };
  return table;
}

std::unique_ptr<AppBackend> ChooseBackend(const Options& o, const std::vector<BackendEntry>& table,
                                          std::vector<std::string>* warnings, std::string* error) {
  // Gathers one reason per entry passed over. With --screenshot in a build without SDL, the error
  // reads "no back end can run this: headless: it cannot draw the picture --screenshot asks for".
  std::string reasons;
  for (const BackendEntry& e : table) {
    std::string why = e.declines(o);
    if (why.empty()) {
      std::string failed;
      if (std::unique_ptr<AppBackend> b = e.start(o, &failed)) return b;
      why = failed.empty() ? "it did not start" : failed;
      // Only a failed start warns, and the warning stays even if a later entry succeeds; an entry
      // that declines is mentioned only in the final error.
      if (warnings) warnings->push_back(std::string(e.name) + ": " + why);
    }
    reasons += std::string(reasons.empty() ? "" : "; ") + e.name + ": " + why;
  }
  if (error) *error = "no back end can run this: " + reasons;
  return nullptr;
}
