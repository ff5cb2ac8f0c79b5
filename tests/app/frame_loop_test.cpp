// The frame loop: its pacing policy, the picture of the last frame, the early stop.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_fixture.h"
#include "app/options.h"
#include "platform/core/engine_fixture.h"

namespace {

// Checks how the frame loop is paced and when it ends, using a fake back end in place of a real
// window. One test feeds option and back-end combinations to PacingFor; the other runs FrameLoop
// by frame count, then by its done callback, with the fake installed in Engine meanwhile.
class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, PacingFollowsTheBackEndAndTheRun) {
  struct Case {
    const char* what;
    bool windowed, vsync, autoplay, screenshot;
    bool measured;
    float fps;
  } cases[] = {
      {"play in a window without vsync", true, false, false, false, true, 60},
      {"play in a window with vsync", true, true, false, false, true, 0},
      {"bot in a window", true, false, true, false, false, 50},
      {"bot in a window with vsync", true, true, true, false, false, 0},
      {"picture of a window", true, false, false, true, false, 0},
      {"off-screen", false, false, false, false, false, 0},
      {"bot off-screen", false, false, true, true, false, 0},
  };
  // Only the first case takes its rate from here; the bot in a window without vsync gets 1 / 0.02
  // = 50 from dt instead.
  Application::targetFrameRate = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.dt = 0.02f;
    o.autoplay = c.autoplay;
    if (c.screenshot) o.screenshot = "x.png";
    FakeBackend b(c.windowed, c.vsync);
    FramePacing p = PacingFor(o, b);
    EXPECT_EQ(p.measured, c.measured);
    EXPECT_FLOAT_EQ(p.framesPerSecond, c.fps);
    EXPECT_FLOAT_EQ(p.dt, 0.02f);
  }
}

TEST_F(FrameLoopTest, LoopCapturesOnlyTheLastFrameAndStopsWhenDone) {
  FakeBackend b(false, false);
  Engine::SetBackend(&b.engine());
  FrameLoop loop;
  loop.frames = 5;
  loop.captureLast = true;
  EXPECT_EQ(loop.Run(b), 5);
  EXPECT_EQ(b.captureFrames, std::vector<int>{5});
  EXPECT_EQ(loop.picture.rgba.size(), 4u);
  EXPECT_FLOAT_EQ(Time::time, 5 * loop.pacing.dt);

  FrameLoop untilDone;
  int calls = 0;
  // Calls one to three return false and the fourth returns true, so the result 3 shows that done
  // is asked before a frame runs, not after it.
  untilDone.done = [&] { return ++calls > 3; };
  EXPECT_EQ(untilDone.Run(b), 3);
  EXPECT_TRUE(untilDone.picture.rgba.empty());
  // The fake is a local, so Engine must drop its pointer before the test returns.
  Engine::SetBackend(nullptr);
}

}  // namespace
