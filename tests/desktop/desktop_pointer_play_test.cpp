// A whole quick match played with one kind of input only: taps, or mouse clicks. The menu's
// button, the batting card and the result screens take a press anywhere; the Swing buttons swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "desktop_fixture.h"
#include "game/match/game_manager.h"
#include "platform/core/screen.h"

namespace {

class PointerPlayTest : public DesktopMatchTest {
 protected:
  /// Presses at `at` by the one kind of input this test plays with.
  void PressAt(Vector2 at) {
    if (touch)
      script.TouchAt(Time::frameCount + 1, at, 2);
    else
      script.ClickAt(Time::frameCount + 1, at);
  }
  /// Plays from the menu to the scene's reload after the result; false when it never came.
  bool PlayQuickMatch() {
    float x = 0, y = 0;
    Step(2);  // the team rows are built on the first frame, their panels live on the next
    // Both teams chosen by a press on their panels in the field.
    for (auto [row, k] :
         {std::pair{"SetBattingTeamToThis", 3}, std::pair{"SetFieldingTeamToThis", 5}}) {
      std::vector<Rect> panels = MenuItemRects(row);
      if (panels.size() <= static_cast<size_t>(k)) return false;
      const Rect& p = panels[static_cast<size_t>(k)];
      PressAt(Vector2(p.x + p.width / 2, p.y + p.height / 2));
      Step(4);
    }
    EXPECT_EQ(gm->PlayerTeamIndex(), 3);
    EXPECT_EQ(gm->FieldTeamIndex(), 5);
    if (!ButtonCentre("QuickMatch", x, y)) return false;
    PressAt(Vector2(x, y));
    Step(4);
    GameManager* first = GameManager::single.get();
    const Vector2 aside(4, static_cast<float>(Screen::height()) - 4);  // clear of every button
    for (int i = 0; i < 60000; ++i) {
      if (GameManager::single.get() != first) return true;
      balls = std::max(balls, gm->BallsThrown());
      if (Time::frameCount % 8 == 0) {
        GameObject* swing = gm->uiInfo.gameplayDisplayControl.get();
        bool canSwing = BallInFlight() && swing && swing->activeInHierarchy() && !gm->Swung();
        if (canSwing && ButtonCentre("SwingLeft", x, y)) {
          PressAt(Vector2(x, y));
          ++swings;
        } else {
          PressAt(aside);
        }
      }
      Step();
    }
    return false;
  }
  bool touch = true;
  int swings = 0;
  int balls = 0;  // deliveries of the match
};

TEST_F(PointerPlayTest, AQuickMatchByTapsAlone) {
  Input::mousePresent = false;
  ASSERT_TRUE(PlayQuickMatch());
  EXPECT_GT(balls, 0);
  EXPECT_EQ(swings, balls);  // one tapped swing in every delivery
  EXPECT_TRUE(log.Contains("Zorvik - win - Show Ad") || log.Contains("Zorvik - Lose - Show Ad"));
}

TEST_F(PointerPlayTest, AQuickMatchByMouseClicksAlone) {
  touch = false;
  ASSERT_TRUE(PlayQuickMatch());
  EXPECT_GT(balls, 0);
  EXPECT_EQ(swings, balls);  // one tapped swing in every delivery
  EXPECT_TRUE(log.Contains("Zorvik - win - Show Ad") || log.Contains("Zorvik - Lose - Show Ad"));
}

// A tournament's start, the side's name kept as offered: Tournament, then the board's Play.
TEST_F(PointerPlayTest, ATournamentStartByTapsAloneAndByClicksAlone) {
  for (bool byTouch : {true, false}) {
    SCOPED_TRACE(byTouch ? "taps" : "clicks");
    touch = byTouch;
    Input::mousePresent = !byTouch;
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    Step(2);
    float x = 0, y = 0;
    for (const char* method : {"NewTournament", "Confirm"}) {
      ASSERT_TRUE(ButtonCentre(method, x, y)) << "no button calls " << method;
      PressAt(Vector2(x, y));
      Step(4);
    }
    EXPECT_TRUE(GameManager::single->IsTourney());
    EXPECT_FALSE(ButtonCentre("Confirm", x, y)) << "the name board stayed";
  }
}

}  // namespace
