// Pausing a match without the pause button: Escape, a controller's Start and the window losing
// the focus show the game's own pause screen; while it shows, game time stands still and no
// press reaches the game beneath it.
#include <string>

#include "desktop_fixture.h"
#include "framework/util/utility_extensions.h"
#include "game/match/autoplay_bot.h"
#include "game/match/match_display.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

class DesktopPauseTest : public DesktopMatchTest {
 protected:
  void SetUp() override {
    DesktopMatchTest::SetUp();
    if (HasFatalFailure()) return;
    Transform* t =
        UtilityExtensions::DescendantByName(GameObject::Find("Canvas")->transform(), "PauseScreen");
    ASSERT_NE(t, nullptr);
    pauseScreen = t->gameObject();
  }
  int Next() const { return Time::frameCount + 1; }
  bool Paused() const { return pauseScreen->activeInHierarchy(); }
  int AllSwings() const { return Swings(gm->swingLeftAnimation) + Swings(gm->swingRightAnimation); }
  void ClickResume() {
    for (Button* b : pauseScreen->GetComponentsInChildren<Button>())
      for (const Button::Call& c : b->onClick)
        if (c.method == "SetActive" && !c.boolArgument && c.target == pauseScreen) {
          Rect r = b->gameObject()->GetComponent<Graphic>()->ScreenRect();
          ClickAt(r.center());
          return;
        }
    ADD_FAILURE() << "no Resume button";
  }

  GameObject* pauseScreen = nullptr;
};

struct PauseWay {
  const char* what;
  void (*pause)(InputScript&, int frame);
  void (*resume)(InputScript&, int frame);  ///< nullptr: the Resume button
};
const PauseWay kWays[] = {
    {"Escape", [](InputScript& s, int f) { s.PressAt(f, KeyCode::Escape); },
     [](InputScript& s, int f) { s.PressAt(f, KeyCode::Escape); }},
    {"Start", [](InputScript& s, int f) { s.PressAt(f, GamepadButton::Start); },
     [](InputScript& s, int f) { s.PressAt(f, GamepadButton::Start); }},
    // Coming back to the window does not resume by itself.
    {"focus loss", [](InputScript& s, int f) { s.LoseFocusAt(f).GainFocusAt(f + 5); }, nullptr},
};

TEST_F(DesktopPauseTest, EachWayPausesADeliveryInFlightAndResumesIt) {
  ASSERT_TRUE(ClickQuickMatch());
  for (const PauseWay& way : kWays) {
    SCOPED_TRACE(way.what);
    ASSERT_TRUE(PlayUntil([&] { return BallInFlight() && !gm->Swung(); }));
    way.pause(script, Next());
    Step(2);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Time::timeScale, 0);
    // The ball stands still, and neither a swing key nor a push of the stick swings.
    Vector3 at = gm->ball->transform()->position();
    log.Clear();
    script.PressAt(Next(), KeyCode::LeftArrow);
    script.StickAt(Next() + 5, Vector2(1, 0));
    Step(20);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(gm->ball->transform()->position(), at);
    EXPECT_EQ(AllSwings(), 0);
    EXPECT_FALSE(gm->Swung());

    if (way.resume) {
      way.resume(script, Next());
      Step(2);
    } else {
      ClickResume();
    }
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::timeScale, 1);
    // The delivery goes on from where it stood; the stick still held over is no new push, and the
    // bat swings again to a key.
    Step();
    EXPECT_EQ(AllSwings(), 0);
    script.StickAt(Next(), Vector2(0, 0));
    EXPECT_NE(gm->ball->transform()->position(), at);
    script.PressAt(Next(), KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(AllSwings(), 1);
    ASSERT_TRUE(PlayUntil([&] { return gm->BowlIsOver(); }));
  }
}

TEST_F(DesktopPauseTest, ThePressThatPausesOrResumesDoesNotGoPastTheBattingCard) {
  ASSERT_TRUE(ClickQuickMatch());
  ASSERT_TRUE(PlayUntil([&] { return CardShown(); }));
  Step(30);  // past the card's first moments, when presses do not count yet
  for (const PauseWay& way : kWays) {
    SCOPED_TRACE(way.what);
    way.pause(script, Next());
    Step(3);
    ASSERT_TRUE(Paused());
    EXPECT_TRUE(CardShown());
    // Any other key while paused belongs to the pause screen too.
    script.PressAt(Next(), KeyCode::Space);
    Step(3);
    EXPECT_TRUE(CardShown());
    if (way.resume) {
      way.resume(script, Next());
      Step(3);
    } else {
      ClickResume();
    }
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(CardShown()) << "resuming went past the card";
  }
  script.PressAt(Next(), KeyCode::Space);
  Step(3);
  EXPECT_FALSE(CardShown());
}

TEST_F(DesktopPauseTest, NoPauseOutsideAnInnings) {
  // On the menu Escape quits (another test) and a focus loss changes nothing.
  script.LoseFocusAt(Next()).GainFocusAt(Next() + 1);
  script.PressAt(Next() + 2, GamepadButton::Start);
  Step(4);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(DesktopPauseTest, TheBotIsNotPausedByAFocusLoss) {
  // A window behind others: the focus comes and goes all through the bot's match.
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  AutoplayBot::Settings s;
  s.seed = 5;
  {
    AutoplayBot bot(s);
    for (int i = 0; i < 40000 && !bot.Done(); ++i) {
      if (i % 97 == 0) script.LoseFocusAt(Next()).GainFocusAt(Next() + 3);
      Step();
      Transform* screen = UtilityExtensions::DescendantByName(
          GameObject::Find("Canvas")->transform(), "PauseScreen");
      ASSERT_FALSE(screen && screen->gameObject()->activeInHierarchy()) << "frame " << i;
    }
    EXPECT_TRUE(bot.Done());
    EXPECT_NE(bot.Output().find("Result: "), std::string::npos) << bot.Output();
    EXPECT_EQ(bot.Output().find("unfinished"), std::string::npos) << bot.Output();
  }
  EXPECT_TRUE(MatchPause::onFocusLoss);  // a player's game pauses again
}

}  // namespace
