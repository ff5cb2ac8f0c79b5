/*
 * Stores the screen's size, density, mode and orientation in one static struct that backends write
 * and the getters read.
 */
#include "platform/core/screen.h"

#include <utility>

namespace {
struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool fullScreen = false;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  std::function<void(bool)> hook;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetSize(int w, int h) {
  State().width = w < 1 ? 1 : w;
  State().height = h < 1 ? 1 : h;
}

float Screen::dpi() { return State().dpi; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

bool Screen::fullScreen() { return State().fullScreen; }

// The flag is set before the hook runs, so a hook that reads fullScreen() sees the new mode. The
// hook is called even when the mode is unchanged.
void Screen::SetFullScreen(bool on) {
  auto& s = State();
  s.fullScreen = on;
  if (s.hook) s.hook(on);
}

void Screen::SetFullScreenHook(std::function<void(bool)> hook) { State().hook = std::move(hook); }

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

// Assigning a fresh struct means a field added later is reset too.
void Screen::Reset() { State() = ScreenState(); }
