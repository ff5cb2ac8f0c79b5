/*
 * Runs the engine frame by frame until a count, a quit or the done callback ends it. PacingFor
 * chooses how frame time is obtained and whether to wait; Run resets the counters and repeats
 * Frame, or hands Frame to the browser for a windowed web build.
 */
#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/backends.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "platform/core/engine.h"
#include "platform/services/application.h"

FramePacing PacingFor(const Options& o, const AppBackend& backend) {
  FramePacing p;
  p.dt = o.dt;
  if (!backend.windowed() || !o.screenshot.empty()) return p;
  if (o.autoplay) {
    // The wait matches the fixed step: a dt of 0.02 gives 50 frames per second.
    p.framesPerSecond = backend.vsync() ? 0 : 1.0f / o.dt;
    return p;
  }
  p.measured = true;
  // A negative target rate becomes 0, which means no waiting.
  p.framesPerSecond = backend.vsync() ? 0 : std::max(0.0f, Application::targetFrameRate);
  return p;
}

namespace {
using Clock = std::chrono::steady_clock;
double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

#ifdef __EMSCRIPTEN__
// The browser calls back after main's stack is gone: the loop is kept here (the back end is
// on the heap, and nothing frees it).
struct PageLoop {
  FrameLoop loop;
  AppBackend* backend = nullptr;
};
void PageFrame(void* arg) {
  auto* p = static_cast<PageLoop*>(arg);
  if (!p->loop.Frame(*p->backend, false)) emscripten_cancel_main_loop();
}
#endif
}  // namespace

int FrameLoop::Run(AppBackend& backend) {
  picture = {};
  count_ = 0;
  last_ = Now();
#ifdef __EMSCRIPTEN__
  // The page's canvas: a loop here would never let the browser draw or deliver an event.
  if (backend.windowed()) {
    // Static, and holding a copy of the loop, because the browser goes on using it after this
    // stack is unwound.
    static PageLoop page;
    page.loop = *this;
    page.backend = &backend;
    emscripten_set_main_loop_arg(PageFrame, &page, 0, 1);
  }
#endif
  while (Frame(backend, true)) {
  }
  return count_;
}

bool FrameLoop::Frame(AppBackend& backend, bool wait) {
  if ((frames >= 0 && count_ >= frames) || Application::quitRequested() || QuitSignal() ||
      (done && done()))
    return false;
  double start = Now();
  float dt = pacing.dt;
  // The first frame has no predecessor and uses pacing.dt. Later gaps are clamped: with the
  // default limits, a 2 s stall steps 0.1 s.
  if (pacing.measured && count_ > 0)
    dt = std::clamp(static_cast<float>(start - last_), pacing.minDt, pacing.maxDt);
  last_ = start;
  // With frames = 3 this is true at count_ 2; with frames = -1 it is never true.
  bool shoot = captureLast && count_ == frames - 1;
  if (shoot) backend.CaptureNextFrame(true);
  Engine::Step(dt);
  if (shoot) picture = backend.TakeCapture();
  ++count_;
  // The deadline counts from the frame's start, so at 50 frames per second a 5 ms step sleeps
  // about 15 ms, and a late frame does not sleep.
  if (wait && pacing.framesPerSecond > 0)
    std::this_thread::sleep_until(Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(start + 1.0 / pacing.framesPerSecond))));
  return true;
}
