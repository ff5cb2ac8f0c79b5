// The desktop backend's event handling, on SDL's dummy video driver (no display needed).
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_window_fixture.h"
#include "platform/core/engine_fixture.h"

namespace {

// Feeds SDL events to the fixture's window and checks what Input, Screen and Application report
// afterwards. Each test queues its events first and then runs Step(), because the queries answer
// for the frame last run. Edges such as GetKeyDown last for that one frame, while held state
// carries on until an event ends it. The position arithmetic relies on the fixture's 640x360
// window.
class SdlInputTest : public SdlWindowTest {};

TEST_F(SdlInputTest, WindowSizeReachesScreen) {
  Step();
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  // Swapping the two sizes makes a mix-up of width and height show.
  backend->SetWindowSize(360, 640);
  Step();
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_EQ(Screen::height(), 640);
}

TEST_F(SdlInputTest, KeysGoDownAndUp) {
  SdlEvents::Key(KeyCode::LeftArrow, true);
  SdlEvents::Key(KeyCode::A, true);
  SdlEvents::Key(KeyCode::Keypad5, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Keypad5));
  // LeftArrow and A are down together, yet the raw axis reads exactly -1.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  // A frame without events: the key stays held, but its down edge is gone.
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
  SdlEvents::Key(KeyCode::LeftArrow, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
  // A got no release event, so it is still held when the focus goes.
  EXPECT_TRUE(Input::GetKey(KeyCode::A));

  SdlEvents::FocusLost();  // nothing stays held behind another window
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(SdlInputTest, MouseButtonsPositionWheelAndText) {
  Input::StartTextInput();  // typed text arrives only while something wants it
  SdlEvents::MouseMove(100, 50);
  Step();
  // Window y down from the top becomes y up from the bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
  // Rows run from 0 to 359, hence the extra 1: row 50 from the top is 309 from the bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 360 - 1 - 50);
  SdlEvents::MouseButton(0, true, 200, 300);
  SdlEvents::MouseButton(1, true, 200, 300);
  SdlEvents::Wheel(0, 2);
  SdlEvents::Text("h\xC3\xA9");
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // The button event carried the new position without a move event: 360 - 1 - 300 = 59.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 59);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  SdlEvents::MouseButton(0, false, 200, 300);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  // Typed text belongs to one frame and does not pile up.
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhases) {
  Input::simulateMouseWithTouches = false;
  SdlEvents::Finger(SdlEvents::FingerAction::Down, 9001, 0.5f, 0.25f);
  SdlEvents::Finger(SdlEvents::FingerAction::Down, 42, 0.1f, 0.9f);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // small ids, in the order fingers came
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 320);
  // A quarter of the way down is 90 of 360, which leaves 270 from the bottom. Fractions need no
  // extra 1 here, unlike the mouse's pixel rows.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 270);
  EXPECT_TRUE(Input::touchSupported);

  SdlEvents::Finger(SdlEvents::FingerAction::Move, 9001, 0.6f, 0.25f);
  SdlEvents::Finger(SdlEvents::FingerAction::Up, 42, 0.1f, 0.9f);
  Step();
  // The lifted finger still counts for the frame that reports it as Ended, and leaves in the next.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  SdlEvents::Finger(SdlEvents::FingerAction::Down, 7, 0.5f, 0.5f);  // reuses the freed id
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInputTest, F11TogglesFullScreenAndClosingQuits) {
  EXPECT_FALSE(Screen::fullScreen());
  // Press and release within one frame must still toggle, and only once.
  SdlEvents::Key(KeyCode::F11, true);
  SdlEvents::Key(KeyCode::F11, false);
  Step();
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_FALSE(Application::quitRequested());
  SdlEvents::Quit();
  Step();
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(backend->QuitRequested());
  // The quit request is shared state that outlives the test, and the fixture clears it in SetUp
  // but not in TearDown.
  Application::ResetState();
}

TEST_F(SdlInputTest, TypedTextOnlyWhileTextInputIsOn) {
  Step();
  // The text is dropped while the key event beside it still arrives.
  SdlEvents::Text("x");
  SdlEvents::Key(KeyCode::Backspace, true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_EQ(Input::inputString(), "");

  Input::StartTextInput();
  // Backspace has to come up first, or the next press would not be a new one.
  SdlEvents::Key(KeyCode::Backspace, false);
  Step();  // the window's text input follows at the start of the poll
  SdlEvents::Text("\xC3\xA9");
  SdlEvents::Key(KeyCode::Backspace, true);
  SdlEvents::Key(KeyCode::A, true);
  SdlEvents::Key(KeyCode::Return, true);
  Step();
  // Backspace and Return add their control characters in event order. The A key adds nothing,
  // since letters come only from text events.
  EXPECT_EQ(Input::inputString(), "\xC3\xA9\b\n");

  Input::StopTextInput();
  SdlEvents::Key(KeyCode::Backspace, false);
  // This frame lets the window's text input switch off before more text is sent.
  Step();
  SdlEvents::Text("y");
  SdlEvents::Key(KeyCode::Backspace, true);
  Step();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(SdlInputTest, WindowCaptureHoldsTheDrawnFrame) {
  backend->captureNextFrame = true;
  Step();
  EXPECT_EQ(backend->capture.width, Screen::width());
  EXPECT_EQ(backend->capture.height, Screen::height());
  // The request is good for one frame and clears itself.
  EXPECT_FALSE(backend->captureNextFrame);
}

}  // namespace
#endif
