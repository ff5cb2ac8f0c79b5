// The player's controls on the desktop: the arrow keys and the on-screen swing buttons. A swing
// plays once per delivery; further presses in the same delivery change nothing.
#include <algorithm>
#include <string>

#include "desktop_fixture.h"
#include "framework/core/vlm_ui_button.h"
#include "framework/render/nineslice_mesh_renderer.h"
#include "game/match/swing_button.h"

namespace {

class DesktopInputTest : public DesktopMatchTest {
 protected:
  int AllSwings() const { return Swings(gm->swingLeftAnimation) + Swings(gm->swingRightAnimation); }
  int Next() const { return Time::frameCount + 1; }
  // Plays on to the release of delivery `n` (1-based).
  void ToRelease(int n) {
    ASSERT_TRUE(PlayUntil([&] { return gm->BallsThrown() == n && BallInFlight(); }));
  }
  void Press(KeyCode key) {
    script.PressAt(Next(), key);
    Step(2);
  }
};

TEST_F(DesktopInputTest, ArrowKeysSwingOncePerDelivery) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_NO_FATAL_FAILURE(ToRelease(1));
  ASSERT_FALSE(gm->Swung());
  log.Clear();
  Press(KeyCode::LeftArrow);
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(Swings(gm->swingLeftAnimation), 1);
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingLeftAnimation);
  // The same key again and the other one: the swing already played.
  Press(KeyCode::LeftArrow);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(AllSwings(), 1);
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingLeftAnimation);

  // The next delivery takes a new swing, this time to the right.
  ASSERT_NO_FATAL_FAILURE(ToRelease(2));
  EXPECT_FALSE(gm->Swung());
  Press(KeyCode::RightArrow);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Swings(gm->swingRightAnimation), 1);
  EXPECT_EQ(AllSwings(), 2);
}

TEST_F(DesktopInputTest, SwingButtonClickSwingsOnceAndHidesTheButtons) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_NO_FATAL_FAILURE(ToRelease(1));
  GameObject* controls = gm->uiInfo.gameplayDisplayControl.get();
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(controls->activeInHierarchy());
  log.Clear();
  Vector2 at = ClickButton("SwingRight");
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(Swings(gm->swingRightAnimation), 1);
  EXPECT_FALSE(controls->activeInHierarchy()) << "the buttons stay up after the swing";
  // A second click at the same place (and a key) in this delivery does nothing.
  ClickAt(at);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(AllSwings(), 1);

  // Next delivery: the buttons are back and the left one swings left.
  ASSERT_NO_FATAL_FAILURE(ToRelease(2));
  EXPECT_TRUE(controls->activeInHierarchy());
  ClickButton("SwingLeft");
  EXPECT_EQ(Swings(gm->swingLeftAnimation), 1);
  EXPECT_EQ(AllSwings(), 2);
}

// A finger held on a swing button: the bat goes as the finger lands, not when it lifts; the
// buttons go at once, and come back for the next delivery in their up look.
TEST_F(DesktopInputTest, ASwingButtonSwingsAsItIsPressedAndShowsThePress) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_NO_FATAL_FAILURE(ToRelease(1));
  float x = 0, y = 0;
  ASSERT_TRUE(ButtonCentre("SwingLeft", x, y));
  GameObject* face = nullptr;
  for (SwingButton* b : GameObject::Find("SwingControls")->GetComponentsInChildren<SwingButton>())
    if (b->swing == "SwingLeft") face = b->gameObject();
  ASSERT_NE(face, nullptr);
  auto* look = face->GetComponent<NinesliceMeshRenderer>();
  auto* button = face->GetComponent<VlmUIButton>();
  ASSERT_TRUE(look && button);
  EXPECT_EQ(look->uvRegion, button->ninesliceUp);
  log.Clear();
  int downs = 0;
  button->onDown.Subscribe([&](VlmUIButton*) { ++downs; }, this);
  script.TouchAt(Next(), Vector2(x, y), 30);
  Step(2);
  EXPECT_TRUE(gm->Swung()) << "no swing while the finger is still down";
  EXPECT_EQ(Swings(gm->swingLeftAnimation), 1);
  EXPECT_EQ(downs, 1);
  // The swing takes the buttons away under the finger; they come back in the up look.
  EXPECT_FALSE(face->activeInHierarchy());
  Step(30);
  button->onDown.UnsubscribeAll(this);
  ASSERT_NO_FATAL_FAILURE(ToRelease(2));
  ASSERT_TRUE(face->activeInHierarchy());
  EXPECT_EQ(look->uvRegion, button->ninesliceUp);
  EXPECT_EQ(AllSwings(), 1);
}

TEST_F(DesktopInputTest, NoSwingBeforeTheDeliveryStarts) {
  // On the menu and on the batting card a swing key does nothing.
  log.Clear();
  Press(KeyCode::LeftArrow);
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  Press(KeyCode::RightArrow);
  EXPECT_EQ(AllSwings(), 0);
}

}  // namespace

namespace {

class DesktopQuitTest : public DesktopMatchTest {};

TEST_F(DesktopQuitTest, EscapeQuitsFromTheMenuOnly) {
  Application::ResetState();
  script.PressAt(Time::frameCount + 1, KeyCode::Escape);
  Step(2);
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetState();
  ASSERT_TRUE(ClickQuickMatch());
  script.PressAt(Time::frameCount + 1, KeyCode::Escape);
  Step(2);
  EXPECT_FALSE(Application::quitRequested());  // in a match Escape does not end the program
}

}  // namespace
