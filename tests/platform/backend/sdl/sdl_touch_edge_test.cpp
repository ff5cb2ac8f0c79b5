// Where the desktop backend puts a finger at the window's edges: on the screen, on the same
// pixel as the mouse at that edge (SDL's dummy video driver, no display needed).
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_window_fixture.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/math/rect.h"

namespace {

class SdlTouchEdgeTest : public SdlWindowTest {};

TEST_F(SdlTouchEdgeTest, FingerAtTheWindowEdgesLandsWhereTheMouseDoes) {
  Input::simulateMouseWithTouches = false;  // the finger must not move the mouse
  struct Corner {
    float fx, fy;  // finger, fractions of the window from the top left
    int mx, my;    // mouse, window pixel from the top left
  };
  const Corner corners[] = {
      {0.0f, 0.0f, 0, 0},      // top left
      {1.0f, 0.0f, 639, 0},    // top right
      {0.0f, 1.0f, 0, 359},    // bottom left
      {1.0f, 1.0f, 639, 359},  // bottom right
  };
  for (const Corner& c : corners) {
    SCOPED_TRACE(::testing::Message() << "finger " << c.fx << "," << c.fy);
    SdlEvents::MouseMove(c.mx, c.my);
    SdlEvents::Finger(SdlEvents::FingerAction::Down, 5, c.fx, c.fy);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Vector2 finger = Input::GetTouch(0).position;
    Vector3 mouse = Input::mousePosition();
    Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    EXPECT_TRUE(screen.Contains(finger)) << finger.x << "," << finger.y;
    EXPECT_FLOAT_EQ(finger.x, mouse.x);
    EXPECT_FLOAT_EQ(finger.y, mouse.y);

    SdlEvents::Finger(SdlEvents::FingerAction::Up, 5, c.fx, c.fy);
    Step();
    Step();  // the ended touch goes away
  }
}

}  // namespace
#endif
