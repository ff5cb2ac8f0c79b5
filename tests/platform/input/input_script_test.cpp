/*
 * Runs scripted keys, sticks, touches, text and focus changes through the shared Input state and
 * checks the frame on which each one shows up. Every frame goes through Input::BeginFrame, then
 * the script's Apply, then a read. Most tests turn each frame's reading into a few characters and
 * compare the joined string, so one expected literal is a timeline starting at frame 0. Input is
 * static, so the fixture resets it around each test.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/input/input.h"

namespace {

class InputScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  // Runs frames 0..last the way the engine does and records `probe` each frame.
  template <typename Probe>
  static std::string Run(InputScript& script, int last, Probe probe) {
    // BeginFrame has to come before Apply because it ends the one-frame signals. Called after it,
    // it would wipe the downs, ups and text just fed before probe could read them.
    std::string out;
    for (int f = 0; f <= last; ++f) {
      Input::BeginFrame(0.02f);
      script.Apply(f);
      out += probe();
    }
    return out;
  }
  static std::string Keys(KeyCode k) {
    // Both edges are tested first because a tap within one frame raises both, and the single
    // checks below would report just half of it.
    if (Input::GetKeyDown(k) && Input::GetKeyUp(k)) return "B";
    if (Input::GetKeyDown(k)) return "D";
    if (Input::GetKeyUp(k)) return "U";
    return Input::GetKey(k) ? "H" : ".";
  }
};

TEST_F(InputScriptTest, PressAndHoldTiming) {
  InputScript script;
  script.PressAt(2, KeyCode::Space).HoldAt(1, KeyCode::A, 3);
  // A press is down on its own frame and up on the next: D at 2, U at 3.
  EXPECT_EQ(Run(script, 6, [] { return Keys(KeyCode::Space); }), "..DU...");
  EXPECT_TRUE(script.Done());

  Input::Reset();
  InputScript hold;
  hold.HoldAt(1, KeyCode::A, 3);
  // Three frames held means down at 1, still held at 2 and 3, and released at 1 + 3 = 4, which is
  // also the last frame of the script.
  EXPECT_EQ(Run(hold, 6, [] { return Keys(KeyCode::A); }), ".DHHU..");
  EXPECT_EQ(hold.LastFrame(), 4);
  EXPECT_THROW(hold.HoldAt(0, KeyCode::A, 0), InvalidOperationError);
}

TEST_F(InputScriptTest, ControllerAndFocusEventsLandOnTheirFrames) {
  InputScript script;
  script.PressAt(1, GamepadButton::Start)
      .StickAt(2, Vector2(1.0f, 0.0f))
      .LoseFocusAt(4)
      .GainFocusAt(6);
  std::string seen = Run(script, 7, [] {
    // Each frame gives the Start key, the stick, an L on the frame the focus is lost, and then F
    // or _ for having it. Regaining the focus at 6 does not bring the stick back.
    return Keys(GamepadKey(GamepadButton::Start)) + (Input::leftStick().x > 0.5f ? "R" : "-") +
           (Input::focusLost() ? "L" : "") + (Input::hasFocus() ? "F" : "_") + " ";
  });
  // The stick stays pushed until the focus goes, which centres it.
  EXPECT_EQ(seen, ".-F D-F URF .RF .-L_ .-_ .-F .-F ");
  EXPECT_TRUE(script.Done());
}

TEST_F(InputScriptTest, SkippedFramesAreFedLateInOrder) {
  InputScript script;
  script.PressAt(3, KeyCode::Return).TypeAt(1, "h").TypeAt(2, "i");
  Input::BeginFrame(0.02f);
  // Feeds everything due up to frame 10 at once: h from 1, i from 2, then Return's press from 3
  // and its release from 4.
  script.Apply(10);
  EXPECT_EQ(Keys(KeyCode::Return), "B");  // down and up in one frame still both report
  EXPECT_EQ(Input::inputString(), "hi");
  EXPECT_TRUE(script.Done());
  Input::BeginFrame(0.02f);
  script.Apply(11);  // nothing is fed twice
  EXPECT_EQ(Keys(KeyCode::Return), ".");
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputScriptTest, TypedKeysPressAndTypeWhileTextInputIsOn) {
  auto probe = [] {
    return Keys(KeyCode::Backspace) + Keys(KeyCode::Return) + Input::inputString() + "|";
  };
  InputScript script;
  script.TypeKeyAt(1, KeyCode::Backspace).TypeAt(2, "a").TypeKeyAt(2, KeyCode::Return);
  // Needed before the run, as typed keys add characters only in this mode. On frame 2 the text
  // reads a and then a newline, matching the order of scheduling.
  Input::StartTextInput();
  EXPECT_EQ(Run(script, 3, probe), "..|D.\b|UDa\n|.U|");

  Input::Reset();  // text input off: the same keys only press
  InputScript off;
  off.TypeKeyAt(1, KeyCode::Backspace);
  EXPECT_EQ(Run(off, 2, probe), "..|D.|U.|");
}

TEST_F(InputScriptTest, TouchClickAndTypeLandOnTheirFrames) {
  InputScript script;
  script.TouchAt(1, Vector2(50.0f, 60.0f)).ClickAt(4, Vector2(300.0f, 200.0f), 1).TypeAt(5, "ok");
  // Keeps the touch from acting as the mouse, so the position read at the end comes from the
  // click.
  Input::simulateMouseWithTouches = false;
  auto probe = [] {
    std::string s;
    if (Input::touchCount() == 0) {
      s += "-";
    } else {
      switch (Input::GetTouch(0).phase) {
        case TouchPhase::Began: s += "b"; break;
        case TouchPhase::Ended: s += "e"; break;
        default: s += "?"; break;
      }
    }
    s += Input::GetMouseButtonDown(1) ? "C" : "";
    s += Input::inputString();
    return s + " ";
  };
  EXPECT_EQ(Run(script, 6, probe), "- b e - -C -ok - ");

  // The click also put the mouse there.
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 300.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 200.0f);
}

TEST_F(InputScriptTest, SwipeMovesInEqualStepsAndLiftsAtTheEnd) {
  InputScript script;
  script.SwipeAt(0, Vector2(0.0f, 100.0f), Vector2(300.0f, 100.0f), 3);
  std::vector<float> xs;
  std::vector<TouchPhase> phases;
  for (int f = 0; f <= 3; ++f) {
    Input::BeginFrame(0.02f);
    script.Apply(f);
    // Ends the test if no touch is listed, as GetTouch(0) would throw.
    ASSERT_EQ(Input::touchCount(), 1) << f;
    xs.push_back(Input::GetTouch(0).position.x);
    phases.push_back(Input::GetTouch(0).phase);
  }
  // Three steps take four frames: 300 / 3 = 100 per step, starting at 0, with the lift on the
  // frame that reaches 300.
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 100.0f, 200.0f, 300.0f}));
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved,
                                             TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(InputScriptTest, CustomActionsMayScheduleMore) {
  InputScript script;
  int ran = 0;
  script.At(2, [&] {
    ++ran;
    // Adds to the script while Apply is working through it, so Apply must cope with its list
    // growing under it.
    script.PressAt(2, KeyCode::X);  // due now: fed in the same Apply
  });
  EXPECT_EQ(Run(script, 3, [] { return Keys(KeyCode::X); }), "..DU");
  EXPECT_EQ(ran, 1);
  script.Clear();
  EXPECT_EQ(script.LastFrame(), -1);
  EXPECT_TRUE(script.Done());
}

}  // namespace
