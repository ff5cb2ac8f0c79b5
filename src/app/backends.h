#pragma once
// The back ends the program can run on, tried in order: a window, the off-screen renderer,
// headless. Each entry says whether it fits the command line before it is started; one that
// fails to start hands over to the next.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/image_codec.h"

struct Options;

/// A started back end, as the frame loop sees it.
class AppBackend {
 public:
  virtual ~AppBackend() = default;
  virtual Backend& engine() = 0;
  /// The table entry's name ("window", "off-screen", "headless").
  virtual const char* name() const = 0;
  /// A window the player sees (Application::isHeadless is the opposite).
  virtual bool windowed() const { return false; }
  /// Presenting a frame waits for the display, so the loop need not wait itself.
  virtual bool vsync() const { return false; }
  virtual bool CanCapture() const { return false; }
  /// Set before a frame: its render pass leaves the picture for TakeCapture.
  virtual void CaptureNextFrame(bool) {}
  virtual Bitmap TakeCapture() { return {}; }
};

struct BackendEntry {
  const char* name;
  /// Why this back end does not fit the options (empty: it fits).
  std::string (*declines)(const Options& o);
  /// nullptr, with a reason in `error`, when it cannot start.
  std::unique_ptr<AppBackend> (*start)(const Options& o, std::string* error);
};

/// The entries this build has, in the order they are tried.
const std::vector<BackendEntry>& BackendTable();

/// The first entry of `table` that fits and starts. A start that fails is reported in
/// `warnings`; when none is left, nullptr and the reasons in `error`.
std::unique_ptr<AppBackend> ChooseBackend(const Options& o, const std::vector<BackendEntry>& table,
                                          std::vector<std::string>* warnings, std::string* error);

/// Whether the window back end has something to show on: a display, or a video driver named
/// explicitly (SDL_VIDEODRIVER=dummy renders without one).
bool HasVideoTarget();

/// Whether the command line asks for a window: --fullscreen, or no --headless where this
/// build has a window back end and there is a video target. Such a run that ends up without
/// a window fails rather than play unseen.
bool WindowAsked(const Options& o);

/// The window's title: the game's name and version.
std::string WindowTitle();
/// The window's icon, the largest the art generator draws; empty when it cannot be read.
Bitmap WindowIcon();
