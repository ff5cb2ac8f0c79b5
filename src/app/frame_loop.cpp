/*
 * Chooses how frames are timed, then steps the engine until a limit or a stop request ends the
 * run. PacingFor settles the policy beforehand, and Run applies it to each frame.
 */
#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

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
    p.framesPerSecond = backend.vsync() ? 0 : 1.0f / o.dt;
    return p;
  }
  p.measured = true;
  // A negative target rate becomes 0, which means no waiting.
  p.framesPerSecond = backend.vsync() ? 0 : std::max(0.0f, Application::targetFrameRate);
  return p;
}

int FrameLoop::Run(AppBackend& backend) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  picture = {};
  int i = 0;
  for (; (frames < 0 || i < frames) && !Application::quitRequested() && !QuitSignal() &&
         !(done && done());
       ++i) {
    Clock::time_point start = Clock::now();
    float dt = pacing.dt;
    // The first frame has no predecessor to measure from, so it uses the fixed dt. Later, a 0.5 s
    // stall is passed on as 0.1 s with the default limits.
    if (pacing.measured && i > 0)
      dt = std::clamp(std::chrono::duration<float>(start - last).count(), pacing.minDt,
                      pacing.maxDt);
    last = start;
    bool shoot = captureLast && i == frames - 1;
    if (shoot) backend.CaptureNextFrame(true);
    Engine::Step(dt);
    if (shoot) picture = backend.TakeCapture();
    if (pacing.framesPerSecond > 0)
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<float>(1.0f / pacing.framesPerSecond)));
  }
  return i;
}
