// Frames drawn through layers (the unchanging part kept in a picture, only what moved drawn
// again, what an opaque panel hides left out) against the same frames drawn directly: pixel
// for pixel the same, frame after frame, while the game animates behind the menu and plays.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "desktop/desktop_fixture.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_render_device.h"

namespace {

class ComposedFrameTest : public DesktopMatchTest {
 protected:
  void SetUp() override {
    DesktopMatchTest::SetUp();
    direct.drawer().composeLayers = false;
    direct.drawer().skipHidden = false;
  }

  // Draws the current frame both ways; false (with the first differing pixel) when they differ.
  ::testing::AssertionResult SameFrame() {
    Bitmap a = composed.Capture(), b = direct.Capture();
    if (a.width != b.width || a.height != b.height)
      return ::testing::AssertionFailure() << "sizes differ";
    for (size_t i = 0; i < a.rgba.size(); ++i)
      if (a.rgba[i] != b.rgba[i]) {
        size_t p = i / 4;
        return ::testing::AssertionFailure()
               << "frame " << Time::frameCount << ": pixel (" << p % a.width << ", " << p / a.width
               << ") channel " << i % 4 << " is " << int(a.rgba[i]) << " composed, "
               << int(b.rgba[i]) << " drawn directly";
      }
    return ::testing::AssertionSuccess();
  }

  OffscreenRenderer composed{1280, 720};
  OffscreenRenderer direct{1280, 720};
};

TEST_F(ComposedFrameTest, MenuOverTheAnimatedFieldMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  // Long enough for the field to become a base layer and its figures to move on it.
  int redrawn = 0;
  for (int i = 0; i < 90; ++i) {
    ASSERT_TRUE(SameFrame());
    redrawn += composed.drawer().stats().redrawnBoxes > 0 ? 1 : 0;
    Step();
  }
  // The figures moving behind the menu were drawn again where they are, not the whole frame.
  EXPECT_GT(redrawn, 10);
}

TEST_F(ComposedFrameTest, QuickMatchFromTheCardThroughDeliveriesMatchesTheDirectDrawing) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  ASSERT_TRUE(ClickQuickMatch());
  int compared = 0;
  ::testing::AssertionResult same = ::testing::AssertionSuccess();
  // The batting card, its dismissal, the bowler's run-up and the ball in flight.
  int redrawn = 0;
  PlayUntil([&] {
    if (compared % 3 == 0) {
      same = SameFrame();
      redrawn += composed.drawer().stats().redrawnBoxes > 0 ? 1 : 0;
    }
    return !same || ++compared >= 600;
  });
  EXPECT_TRUE(same);
  EXPECT_GT(redrawn, 0);
  EXPECT_TRUE(SameFrame());
}

TEST_F(ComposedFrameTest, ResizedOutputStartsItsLayersAfresh) {
  ASSERT_TRUE(composed.ok() && direct.ok());
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(SameFrame());
    Step();
  }
  Screen::SetSize(720, 1280);
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(SameFrame());
    Step();
  }
}

}  // namespace
#endif
