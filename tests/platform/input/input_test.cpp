/*
 * Feeds keys, touches, mouse, stick, text and focus into the static Input class by hand and checks
 * what its queries answer. A frame opens with BeginFrame, which ends the signals that last one
 * frame and brings in the frame's time; events fed after it are visible at once. Held keys, stick
 * values and the mouse position carry on until something changes them. Since all this state is
 * shared, the fixture resets it before and after every test, and many loops reset it again for
 * each case.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  // The default of 0.1 seconds makes the time sums easy: ten frames are a second, and a smoothed
  // axis moves 0.3 in each.
  static void Frame(float dt = 0.1f) { Input::BeginFrame(dt); }

  struct KeyRead {
    bool held, down, up;
  };
  static KeyRead Read(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
  }
  // Fixed places for held, down and up, so "H-U" and "HD-" cannot be confused and a missing flag
  // shows as a dash.
  static std::string Str(KeyRead r) {
    return std::string(r.held ? "H" : "-") + (r.down ? "D" : "-") + (r.up ? "U" : "-");
  }
};

// Per frame: what is fed for Space after BeginFrame, and what the queries must answer.
TEST_F(InputTest, KeySequencingAcrossFrames) {
  struct Step {
    int feed;  // -1 nothing, 0 release, 1 press, 2 press and release, 3 release and press
    const char* expect;
  };
  // The rows form one continuous run with no reset between them. A tap and a release followed by a
  // press both read HDU in their own frame, as a key pressed in this frame counts as held even if
  // already let go. The frame after tells them apart: "---" for the tap, "H--" for the second.
  const Step steps[] = {
      {-1, "---"}, {1, "HD-"},  {-1, "H--"}, {1, "H--"},  // a repeat press is no new down
      {0, "--U"},  {-1, "---"}, {0, "---"},               // releasing a released key: nothing
      {2, "HDU"},  {-1, "---"},                           // tap within one frame
      {1, "HD-"},  {3, "HDU"},  {-1, "H--"},              // re-pressed within one frame
  };
  int frame = 0;
  for (const Step& s : steps) {
    Frame();
    if (s.feed == 1) Input::SetKeyState(KeyCode::Space, true);
    if (s.feed == 0) Input::SetKeyState(KeyCode::Space, false);
    if (s.feed == 2) {
      Input::SetKeyState(KeyCode::Space, true);
      Input::SetKeyState(KeyCode::Space, false);
    }
    if (s.feed == 3) {
      Input::SetKeyState(KeyCode::Space, false);
      Input::SetKeyState(KeyCode::Space, true);
    }
    EXPECT_EQ(Str(Read(KeyCode::Space)), s.expect) << "frame " << frame;
    // Other keys stay untouched.
    EXPECT_EQ(Str(Read(KeyCode::Return)), "---") << "frame " << frame;
    ++frame;
  }
}

TEST_F(InputTest, KeysByNameAndMouseButtonsShareTheKeyState) {
  Frame();
  Input::SetKeyState(KeyCode::LeftArrow, true);
  Input::SetKeyState(KeyCode::Mouse1, true);
  // "left" and "LeftArrow" are two names for one key, and "mouse 1", KeyCode::Mouse1 and button 1
  // are likewise one state.
  EXPECT_TRUE(Input::GetKeyDown("left"));
  EXPECT_TRUE(Input::GetKey("LeftArrow"));
  EXPECT_FALSE(Input::GetKey("right"));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey("mouse 1"));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frame();
  Input::SetKeyState(KeyCode::Mouse1, false);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // The arrow was not released, so the mouse button's up must not leak to it.
  EXPECT_FALSE(Input::GetKeyUp("left"));

  // Uses try and catch in place of EXPECT_THROW because the message is part of what is checked.
  // FAIL catches the case where nothing is thrown.
  try {
    Input::GetKey("no such key");
    FAIL() << "expected KeyNotFoundError";
  } catch (const KeyNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Input Key named: no such key is unknown");
  }
  EXPECT_THROW(Input::GetMouseButton(7), IndexError);
  EXPECT_THROW(Input::GetMouseButtonDown(-1), IndexError);
  // Writing an out-of-range key is an error, while asking about one just answers false.
  EXPECT_THROW(Input::SetKeyState(static_cast<KeyCode>(5000), true), IndexError);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(5000)));
}

TEST_F(InputTest, AnyKeyDownOnlyInTheFrameOfAKeyButtonOrTouch) {
  // Lambdas without captures convert to plain function pointers, so each device supplies its own
  // way to press and release.
  struct Case {
    const char* what;
    void (*press)();
    void (*release)();
  };
  const Case cases[] = {
      {"key", [] { Input::SetKeyState(KeyCode::Q, true); },
       [] { Input::SetKeyState(KeyCode::Q, false); }},
      {"mouse", [] { Input::SetKeyState(KeyCode::Mouse0, true); },
       [] { Input::SetKeyState(KeyCode::Mouse0, false); }},
      {"touch", [] { Input::TouchDown(4, Vector2(10.0f, 10.0f)); },
       [] { Input::TouchUp(4, Vector2(10.0f, 10.0f)); }},
      {"controller", [] { Input::SetKeyState(GamepadKey(GamepadButton::A), true); },
       [] { Input::SetKeyState(GamepadKey(GamepadButton::A), false); }},
  };
  for (const Case& c : cases) {
    // A touch has to count as a key in its own right, and not merely through the mouse button it
    // simulates, so each device runs with the setting on and off.
    for (bool simulate : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (simulate ? " simulated" : ""));
      Input::Reset();
      Input::simulateMouseWithTouches = simulate;
      Frame();
      EXPECT_FALSE(Input::anyKeyDown());
      EXPECT_FALSE(Input::anyKey());
      c.press();
      EXPECT_TRUE(Input::anyKeyDown());
      EXPECT_TRUE(Input::anyKey());
      Frame();
      EXPECT_FALSE(Input::anyKeyDown());
      // The down signal has ended but the key or finger is still there, so this one stays true.
      EXPECT_TRUE(Input::anyKey());
      c.release();
      EXPECT_FALSE(Input::anyKeyDown());
      // A lifted touch is still listed during the frame of its release, so anyKey is checked one
      // frame later for all devices.
      Frame();
      EXPECT_FALSE(Input::anyKey());
    }
  }
}

TEST_F(InputTest, TouchPhasesProgressFrameByFrame) {
  Input::simulateMouseWithTouches = false;
  Frame();
  Input::TouchDown(7, Vector2(100.0f, 50.0f));
  ASSERT_EQ(Input::touchCount(), 1);
  // This is a copy of the touch as it stands now. It does not follow later events, so t is read
  // again after each of them.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 7);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.tapCount, 1);
  EXPECT_FLOAT_EQ(t.position.x, 100.0f);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  Frame();
  Input::TouchMove(7, Vector2(110.0f, 45.0f));
  Input::TouchMove(7, Vector2(120.0f, 40.0f));
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // Two moves in one frame add up: from (100, 50) by way of (110, 45) to (120, 40) is (20, -10).
  EXPECT_FLOAT_EQ(t.deltaPosition.x, 20.0f);
  EXPECT_FLOAT_EQ(t.deltaPosition.y, -10.0f);
  EXPECT_NEAR(t.deltaTime, 0.2f, 1e-5f);  // since the touch began, two frames back

  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(t.deltaPosition.x, 0.0f);

  Frame();
  Input::TouchUp(7, Vector2(120.0f, 40.0f));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended touch stays listed for this frame so that its last phase can be read. The next
  // BeginFrame takes it out.
  EXPECT_EQ(Input::touchCount(), 1);

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::touches().empty());
  EXPECT_THROW(Input::GetTouch(0), IndexError);
  EXPECT_THROW(Input::GetTouch(-1), IndexError);
}

TEST_F(InputTest, TouchBeganAndLiftedInOneFrameIsSeenBeganThenEnded) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "up");
    Input::Reset();
    Frame();
    Input::TouchDown(1, Vector2(5.0f, 5.0f));
    if (cancel) {
      Input::TouchCancel(1);
    } else {
      Input::TouchUp(1, Vector2(5.0f, 5.0f));
    }
    ASSERT_EQ(Input::touchCount(), 1);
    // A touch has one phase per frame, so the lift waits for the next one. Otherwise code watching
    // for Began would miss a quick tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The simulated mouse has separate down and up flags and can report both at once, so it does
    // not wait as the phase does.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The delayed phase has to remember how the touch ended.
    EXPECT_EQ(Input::GetTouch(0).phase, cancel ? TouchPhase::Canceled : TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(InputTest, LiftedTouchLeavesTheListAndLaterOnesMoveDown) {
  Frame();
  Input::TouchDown(0, Vector2(1.0f, 1.0f));
  Input::TouchDown(1, Vector2(2.0f, 2.0f));
  Input::TouchDown(2, Vector2(3.0f, 3.0f));
  Frame();
  Input::TouchUp(0, Vector2(1.0f, 1.0f));
  Input::TouchMove(9, Vector2(50.0f, 50.0f));  // unknown finger: ignored
  // Finger 0 is still listed as ended, and the move of unknown finger 9 has not created an entry.
  ASSERT_EQ(Input::touchCount(), 3);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // From here on the index and the finger id differ, so code following a finger must compare
  // fingerId and not keep an index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 3.0f);
}

TEST_F(InputTest, FirstTouchActsAsTheMouse) {
  Frame();
  // Gives the mouse a known place first, so the touch has to move it to (200, 100).
  Input::SetMousePosition(Vector2(0.0f, 0.0f));
  Input::TouchDown(3, Vector2(200.0f, 100.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 200.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 100.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().z, 0.0f);

  Frame();
  Input::TouchDown(4, Vector2(900.0f, 600.0f));  // a second finger is no mouse
  Input::TouchMove(3, Vector2(210.0f, 100.0f));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 210.0f);
  // The finger moved 10 pixels and the axis counts 0.1 for each, hence 1.0.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);

  Frame();
  Input::TouchUp(3, Vector2(210.0f, 100.0f));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  // The second finger is still down after the first has gone, but it does not inherit the mouse
  // role, so position and button stay as they were.
  Input::TouchMove(4, Vector2(800.0f, 600.0f));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 210.0f);
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::Reset();
  // Has to follow Reset, which turns the simulation on again.
  Input::simulateMouseWithTouches = false;
  Frame();
  Input::TouchDown(3, Vector2(200.0f, 100.0f));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.0f);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
  // One tap takes two frames, 0.2 seconds, and the count is read on the press. The new touch is
  // looked up at the end of the list.
  auto tap = [](Vector2 p) {
    Frame();
    Input::TouchDown(0, p);
    int count = Input::GetTouch(Input::touchCount() - 1).tapCount;
    Frame();
    Input::TouchUp(0, p);
    return count;
  };
  EXPECT_EQ(tap(Vector2(300.0f, 300.0f)), 1);
  // About 5.4 pixels from the first tap, which still counts as the same place. The jump to x = 600
  // further down does not.
  EXPECT_EQ(tap(Vector2(305.0f, 302.0f)), 2);
  EXPECT_EQ(tap(Vector2(305.0f, 302.0f)), 3);
  EXPECT_EQ(tap(Vector2(600.0f, 300.0f)), 1);  // elsewhere
  for (int i = 0; i < 10; ++i) Frame();        // a second later
  EXPECT_EQ(tap(Vector2(600.0f, 300.0f)), 1);
}

TEST_F(InputTest, RawButtonAxes) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  // Each side of an axis is either on or off, however many of its keys are held: Down with S gives
  // -1 and not -2, and A against both D and Right gives 0 and not 1.
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::RightArrow}, 1, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::A, KeyCode::D, KeyCode::RightArrow}, 0, 0},
      {{KeyCode::UpArrow}, 0, 1},
      {{KeyCode::W}, 0, 1},
      {{KeyCode::DownArrow, KeyCode::S}, 0, -1},
      {{KeyCode::UpArrow, KeyCode::LeftArrow}, -1, 1},
  };
  for (const Case& c : cases) {
    // Keys stay held until released, so without this each case would also contain the keys of the
    // one before.
    Input::Reset();
    Frame();
    std::string what;
    for (KeyCode k : c.held) {
      Input::SetKeyState(k, true);
      what += KeyCodeName(k) + " ";
    }
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << what;
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << what;
  }
}

TEST_F(InputTest, SmoothedAxisMovesThreeUnitsPerSecondOfFrameTime) {
  // Hold right for 5 frames, release for 2, then hold left: reversing snaps through zero.
  const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.7f, 0.4f, -0.3f, -0.6f};
  for (int f = 0; f < 9; ++f) {
    Frame(0.1f);
    // The key is fed after BeginFrame and still counts for that frame, which is why frame 0
    // already reads 0.3.
    if (f == 0) Input::SetKeyState(KeyCode::RightArrow, true);
    if (f == 5) Input::SetKeyState(KeyCode::RightArrow, false);
    if (f == 7) Input::SetKeyState(KeyCode::LeftArrow, true);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), expected[f], 1e-5f) << "frame " << f;
    // A second read in the same frame moves nothing.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), expected[f], 1e-5f) << "frame " << f;
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  }
}

TEST_F(InputTest, SmoothedAxisDoesNotDependOnHowOftenItIsRead) {
  Frame(0.1f);
  Input::SetKeyState(KeyCode::W, true);
  Frame(0.1f);
  Frame(0.05f);
  // Three frames with W held and no read between them: 0.3 + 0.3 + 0.15 = 0.75. Each frame has to
  // move the axis by its own time.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.75f, 1e-5f);
  Frame(0.1f);
  Input::SetKeyState(KeyCode::W, false);
  Frame(0.1f);
  // The release frame already falls, so two frames take off 0.3 each: 0.75 - 0.6 = 0.15. Working
  // it out at the read from the last frame alone would give 0.45.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.15f, 1e-5f);
}

// A device reading (a stick) wins over the keys while it is off centre, for the built-in axes as
// for one configured by name; losing the keys' hold also centres it.
TEST_F(InputTest, DeviceValuesAndConfiguredAxesFeedTheNamedAxes) {
  // The first list pushes the axis to +1 and the second to -1.
  Input::DefineAxis("Swing", {KeyCode::Space, KeyCode::JoystickButton5},
                    {KeyCode::JoystickButton4});
  EXPECT_TRUE(Input::HasAxis("Swing"));
  EXPECT_TRUE(Input::HasAxis("Mouse X"));
  EXPECT_FALSE(Input::HasAxis("swing"));
  // The list holds the axes driven by keys or a device in order of definition. The mouse axes
  // exist by name but are left out.
  EXPECT_EQ(Input::axisNames(), (std::vector<std::string>{"Horizontal", "Vertical", "Swing"}));

  struct Case {
    std::vector<KeyCode> held;
    float device;  // fed to "Horizontal" and "Swing"
    float horizontal, swing;
  };
  // A device value of 0 means centred and leaves the axis to the keys. Anything else replaces
  // them, after clamping to the range -1 to 1.
  const Case cases[] = {
      {{}, 0.0f, 0.0f, 0.0f},
      {{KeyCode::LeftArrow}, 0.0f, -1.0f, 0.0f},
      {{KeyCode::LeftArrow}, 0.5f, 0.5f, 0.5f},  // the stick wins over the key
      {{KeyCode::Space}, 0.0f, 0.0f, 1.0f},
      {{KeyCode::JoystickButton5, KeyCode::JoystickButton4}, 0.0f, 0.0f, 0.0f},
      {{KeyCode::JoystickButton4}, 0.0f, 0.0f, -1.0f},
      {{KeyCode::JoystickButton4}, -3.0f, -1.0f, -1.0f},  // clamped
      {{}, 0.25f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    // Lets go of the keys and the device values of the last case but keeps the definition of
    // "Swing", which a full Reset would drop.
    Input::ReleaseAll();
    Frame();
    std::string what = std::to_string(c.device);
    for (KeyCode k : c.held) {
      Input::SetKeyState(k, true);
      what += " " + KeyCodeName(k);
    }
    Input::SetAxisValue("Horizontal", c.device);
    Input::SetAxisValue("Swing", c.device);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << what;
    EXPECT_EQ(Input::GetAxisRaw("Swing"), c.swing) << what;
  }
  Input::ReleaseAll();
  // The last case left 0.25 on the axis, so this shows that ReleaseAll centres device values too.
  EXPECT_EQ(Input::GetAxisRaw("Swing"), 0.0f);

  // Smoothed like the built-in axes: 3 units a second.
  Frame(0.1f);
  Input::SetAxisValue("Swing", 1.0f);
  EXPECT_NEAR(Input::GetAxis("Swing"), 0.3f, 1e-5f);
  // The device value is not fed again, yet the axis keeps rising: a reading holds until it is
  // replaced or released.
  Frame(0.1f);
  EXPECT_NEAR(Input::GetAxis("Swing"), 0.6f, 1e-5f);

  // The controller's stick feeds the movement axes past its dead zone, and wins over the keys.
  Frame();
  Input::SetKeyState(KeyCode::LeftArrow, true);
  Input::SetLeftStick(Vector2(0.1f, 0.1f));  // inside the dead zone: the key reads
  // (0.1, 0.1) has a length of about 0.14, below the dead zone of 0.2, so the stick counts as
  // centred and the left arrow decides.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  Input::SetLeftStick(Vector2(1.0f, 0.0f));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  Input::SetLeftStick(Vector2(0.0f, -1.0f));
  // The choice between stick and keys is made for each axis alone. The stick is pushed straight
  // down, so its sideways part is 0 and the arrow still gives -1 here.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
  Input::ReleaseAll();
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

  EXPECT_THROW(Input::SetAxisValue("Nope", 1.0f), KeyNotFoundError);
  EXPECT_THROW(Input::DefineAxis("", {}, {}), InvalidOperationError);
  Input::Reset();
  EXPECT_FALSE(Input::HasAxis("Swing"));
}

TEST_F(InputTest, MouseMovementAndScrollAxes) {
  Frame();
  Input::SetMousePosition(Vector2(640.0f, 360.0f));  // first position: no movement
  EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
  Frame();
  Input::SetMousePosition(Vector2(650.0f, 350.0f));
  Input::SetMousePosition(Vector2(670.0f, 340.0f));
  Input::AddScroll(Vector2(0.0f, 1.0f));
  Input::AddScroll(Vector2(0.0f, 2.0f));
  // Measured from where the last frame ended: 670 - 640 = 30 pixels at 0.1 each is 3, and 340 -
  // 360 = -20 gives -2. Mouse axes are not smoothed, so GetAxis has the full value at once.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
  EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -2.0f, 1e-5f);
  // The axis scales the summed scroll of 3 by 0.1, while mouseScrollDelta below reports it
  // unscaled.
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 3.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 670.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 340.0f);  // the position stays
}

TEST_F(InputTest, UnknownAxisNamesTheAxis) {
  // "horizontal" is here because names must match in case, and the empty name must fail like any
  // other unknown one.
  for (const char* name : {"Jump", "horizontal", ""}) {
    for (bool raw : {false, true}) {
      try {
        raw ? Input::GetAxisRaw(name) : Input::GetAxis(name);
        // Records the failure without leaving the test, so the remaining names are still tried.
        ADD_FAILURE() << "no error for '" << name << "'";
      } catch (const KeyNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "Input Axis " + std::string(name) + " is not setup");
      }
    }
  }
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  Frame();
  Input::AddText("ab");
  // A two-byte UTF-8 character, which must come back whole and after the text already added in
  // this frame.
  Input::AddText("\xC3\xA9");
  EXPECT_EQ(Input::inputString(), "ab\xC3\xA9");
  Frame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ControllerButtonsAreKeysOfTheirOwn) {
  // Each button has its own key, next to none of the keyboard's or the mouse's.
  for (int b = 0; b < kGamepadButtonCount; ++b) {
    auto button = static_cast<GamepadButton>(b);
    SCOPED_TRACE(b);
    Input::Reset();
    Frame();
    Input::SetKeyState(GamepadKey(button), true);
    // Checks the pressed button against every other one, so two buttons sharing a key would be
    // found.
    for (int o = 0; o < kGamepadButtonCount; ++o)
      EXPECT_EQ(Input::GetGamepadButtonDown(static_cast<GamepadButton>(o)), o == b) << o;
    EXPECT_FALSE(Input::GetMouseButton(6));
    // The names are numbered like the enum, so reordering the buttons would change which name
    // belongs to which.
    EXPECT_EQ(KeyCodeName(GamepadKey(button)), "JoystickButton" + std::to_string(b));
    Frame();
    EXPECT_TRUE(Input::GetGamepadButton(button));
    EXPECT_FALSE(Input::GetGamepadButtonDown(button));
    Input::SetKeyState(GamepadKey(button), false);
    EXPECT_TRUE(Input::GetGamepadButtonUp(button));
  }
}

TEST_F(InputTest, LeftStickHasARadialDeadZone) {
  struct Case {
    Vector2 raw, expect;
  };
  const float dz = Input::kStickDeadZone;
  // Past the dead zone the length is rescaled as (length - 0.2) / 0.8, so the output starts from 0
  // at the edge and reaches 1 at full push. For (0.36, 0.48) the length 0.6 becomes 0.5, and the
  // direction (0.6, 0.8) times 0.5 is (0.3, 0.4).
  const Case cases[] = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
      {{0.15f, -0.1f}, {0.0f, 0.0f}},  // resting slightly off centre
      {{dz, 0.0f}, {0.0f, 0.0f}},
      {{1.0f, 0.0f}, {1.0f, 0.0f}},
      {{-0.6f, 0.0f}, {-0.5f, 0.0f}},  // (0.6 - 0.2) / 0.8
      {{0.0f, 0.6f}, {0.0f, 0.5f}},
      {{3.0f, -2.0f}, {0.7071068f, -0.7071068f}},  // clamped to the square, then to length 1
      {{0.36f, 0.48f}, {0.3f, 0.4f}},              // length 0.6: direction kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.raw.x << ", " << c.raw.y);
    Input::SetLeftStick(c.raw);
    EXPECT_NEAR(Input::leftStick().x, c.expect.x, 1e-5f);
    EXPECT_NEAR(Input::leftStick().y, c.expect.y, 1e-5f);
  }
}

TEST_F(InputTest, LosingTheFocusLetsGoAndIsSeenForOneFrame) {
  Frame();
  EXPECT_TRUE(Input::hasFocus());
  Input::SetKeyState(KeyCode::A, true);
  Input::SetKeyState(GamepadKey(GamepadButton::LeftShoulder), true);
  Input::SetLeftStick(Vector2(-1.0f, 0.0f));
  // Moves past the press frame, so the keys are plainly held when the focus goes and the ups below
  // come from the loss.
  Frame();
  Input::SetFocus(false);
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_TRUE(Input::focusLost());
  // Losing the focus releases keys the normal way, with an up signal, so code waiting for a
  // release is not left hanging.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::LeftShoulder));
  EXPECT_FLOAT_EQ(Input::leftStick().x, 0.0f);
  EXPECT_FALSE(Input::anyKey());
  Frame();
  EXPECT_FALSE(Input::focusLost());
  EXPECT_FALSE(Input::hasFocus());
  Input::SetFocus(false);  // no focus to lose
  EXPECT_FALSE(Input::focusLost());
  Input::SetFocus(true);
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_FALSE(Input::focusLost());
  // Lost and back within one frame: still seen.
  Frame();
  Input::SetFocus(false);
  Input::SetFocus(true);
  // The loss is kept as a signal for the whole frame, apart from the current focus, so regaining
  // it does not hide it.
  EXPECT_TRUE(Input::focusLost());
  EXPECT_TRUE(Input::hasFocus());
  // Leaves the focus lost and two controllers connected, so that Reset has something to undo in
  // each check that follows.
  Input::SetFocus(false);
  Input::SetGamepadCount(2);
  Input::Reset();
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_FALSE(Input::focusLost());
  EXPECT_EQ(Input::gamepadCount(), 0);
}

TEST_F(InputTest, EditingKeysTypeOnlyWhileTextInputIsOn) {
  Frame();
  EXPECT_FALSE(Input::textInputActive());
  for (KeyCode k : {KeyCode::Backspace, KeyCode::Return, KeyCode::Tab}) Input::AddKeyText(k);
  // With text input off the keys are dropped and not saved up: nothing of them appears once it is
  // turned on.
  EXPECT_EQ(Input::inputString(), "");
  Input::StartTextInput();
  for (KeyCode k : {KeyCode::A, KeyCode::Backspace, KeyCode::Delete, KeyCode::Return,
                    KeyCode::KeypadEnter, KeyCode::Tab, KeyCode::Escape})
    Input::AddKeyText(k);
  // Backspace, Return, keypad Enter and Tab each add one character, both Enter keys the same
  // newline. A, Delete and Escape add none, as letters arrive through AddText.
  EXPECT_EQ(Input::inputString(), "\b\n\n\t");
  Input::Reset();
  EXPECT_FALSE(Input::textInputActive());
}

TEST_F(InputTest, ReleaseAllAndReset) {
  Frame();
  Input::SetKeyState(KeyCode::A, true);
  Input::SetKeyState(KeyCode::Mouse0, true);
  Frame();
  Input::ReleaseAll();
  // ReleaseAll acts like letting go of everything, so the ups can be seen in this frame.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::anyKey());

  Input::SetKeyState(KeyCode::B, true);
  Input::TouchDown(0, Vector2(1.0f, 2.0f));
  Input::AddText("x");
  // Set to the opposite of its default, so the check below proves that Reset restores it.
  Input::simulateMouseWithTouches = false;
  Input::Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
  // B went down in this very frame, so Reset has to drop the pending down signal along with the
  // held state.
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::simulateMouseWithTouches);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.0f);
}

}  // namespace
