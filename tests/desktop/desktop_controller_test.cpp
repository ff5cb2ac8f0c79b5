// A game controller plays the match through the desktop backend: SDL's virtual controllers stand
// in for the hardware, and their buttons and stick arrive as SDL sends a real one's. The
// shoulder buttons and the left stick swing, A goes past the batting card, Start pauses (as the
// window losing the focus does), and controllers come and go while the game runs.
#ifdef CRICKET_HAVE_SDL
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop_fixture.h"
#include "framework/util/utility_extensions.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_events.h"

namespace {

class DesktopControllerTest : public DesktopMatchTest {
 protected:
  void SetUp() override {
    DesktopMatchTest::SetUp();
    if (HasFatalFailure()) return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowOptions o;
    o.width = 320;  // small: every frame is drawn
    o.height = 180;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    backend = SdlBackend::Create(o, &error);
    ASSERT_NE(backend, nullptr) << error;
    Engine::SetBackend(backend.get());
    pad = SdlEvents::AttachController();
    ASSERT_GE(pad, 0) << "SDL made no virtual controller";
    Step();
    ASSERT_EQ(Input::gamepadCount(), 1);
  }
  void TearDown() override {
    if (pad >= 0) SdlEvents::DetachController(pad);
    Engine::SetBackend(nullptr);
    backend.reset();
    DesktopMatchTest::TearDown();
  }
  /// Down in one frame, up in the next, as a quick press on the controller.
  void Press(GamepadButton b) {
    SdlEvents::ControllerButton(pad, b, true);
    Step();
    SdlEvents::ControllerButton(pad, b, false);
    Step();
  }
  void Stick(float x) {
    SdlEvents::ControllerStick(pad, x, 0);
    Step();
  }
  // Plays on to the release of the next delivery, going past the batting card with A.
  void ToNextRelease() {
    int n = gm->BallsThrown() + 1;
    for (int i = 0; i < 20000 && !(gm->BallsThrown() == n && BallInFlight()); ++i) {
      if (CardShown() && Time::frameCount % 8 == 0) {
        Press(GamepadButton::A);
        continue;
      }
      Step();
    }
    ASSERT_TRUE(gm->BallsThrown() == n && BallInFlight()) << "no delivery " << n;
  }
  int AllSwings() const { return Swings(gm->swingLeftAnimation) + Swings(gm->swingRightAnimation); }
  bool Paused() const {
    Transform* t =
        UtilityExtensions::DescendantByName(GameObject::Find("Canvas")->transform(), "PauseScreen");
    return t && t->gameObject()->activeInHierarchy();
  }

  std::unique_ptr<SdlBackend> backend;
  int pad = -1;
};

TEST_F(DesktopControllerTest, ShouldersAndTheStickSwingOncePerDelivery) {
  struct Case {
    const char* what;
    GamepadButton button;
    float stick;  ///< pushed this far instead of a press, when not 0
    bool right;
  };
  const Case cases[] = {
      {"right shoulder", GamepadButton::RightShoulder, 0, true},
      {"left shoulder", GamepadButton::LeftShoulder, 0, false},
      {"stick left", GamepadButton::A, -1, false},
      {"stick right", GamepadButton::A, 0.9f, true},
  };
  ASSERT_TRUE(ClickQuickMatch());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ToNextRelease());
    ASSERT_FALSE(gm->Swung());
    log.Clear();
    if (c.stick != 0)
      Stick(c.stick);
    else
      Press(c.button);
    EXPECT_TRUE(gm->Swung());
    const std::string& side = c.right ? gm->swingRightAnimation : gm->swingLeftAnimation;
    EXPECT_EQ(Swings(side), 1);
    EXPECT_EQ(gm->batter->CurrentAnimationName(), side);
    // Again, and the other way, in the same delivery: the swing has been played.
    Press(GamepadButton::RightShoulder);
    Press(GamepadButton::LeftShoulder);
    EXPECT_EQ(AllSwings(), 1);
    Stick(0);
  }
}

TEST_F(DesktopControllerTest, AGoesPastTheCardAndStartPauses) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  Step(30);  // past the card's first moments, when presses do not count yet
  Press(GamepadButton::Start);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_TRUE(CardShown()) << "Start also went past the card";
  Press(GamepadButton::A);  // the pause screen's
  EXPECT_TRUE(CardShown());
  Press(GamepadButton::Start);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Time::timeScale, 1);
  Press(GamepadButton::A);
  EXPECT_FALSE(CardShown());
}

TEST_F(DesktopControllerTest, TheWindowLosingTheFocusPausesAndLetsGo) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_NO_FATAL_FAILURE(ToNextRelease());
  SdlEvents::ControllerButton(pad, GamepadButton::X, true);
  Step();
  SdlEvents::FocusLost();
  Step();
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(Input::hasFocus());
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
  SdlEvents::FocusGained();
  Step();
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_TRUE(Paused());
  Press(GamepadButton::Start);
  EXPECT_FALSE(Paused());
}

TEST_F(DesktopControllerTest, ControllersComeAndGoWhileTheGameRuns) {
  // A second controller: a button held on both goes up when the last lets go.
  int second = SdlEvents::AttachController();
  ASSERT_GE(second, 0);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 2);
  SdlEvents::ControllerButton(pad, GamepadButton::B, true);
  SdlEvents::ControllerButton(second, GamepadButton::B, true);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::B));
  SdlEvents::ControllerButton(second, GamepadButton::B, false);
  Step();
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::B));

  // Pulled out holding a button and the stick: both let go, as the remaining one holds neither.
  SdlEvents::ControllerButton(pad, GamepadButton::X, true);
  SdlEvents::ControllerStick(pad, -1, 0);
  Step();
  ASSERT_TRUE(Input::GetGamepadButton(GamepadButton::X));
  ASSERT_LT(Input::leftStick().x, -0.9f);
  SdlEvents::DetachController(pad);
  pad = -1;
  Step();
  EXPECT_EQ(Input::gamepadCount(), 1);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::X));
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::B));
  EXPECT_EQ(Input::leftStick().x, 0);

  // The one left plays on; plugged in again, a controller counts at once.
  SdlEvents::ControllerButton(second, GamepadButton::Y, true);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Y));
  SdlEvents::DetachController(second);
  Step();
  EXPECT_EQ(Input::gamepadCount(), 0);
  pad = SdlEvents::AttachController();
  Step();
  EXPECT_EQ(Input::gamepadCount(), 1);
}

}  // namespace
#endif
