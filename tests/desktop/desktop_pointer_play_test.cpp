// A whole quick match played with one kind of input only: taps, or mouse clicks. The menu's
// button, the batting card and the result screens take a press anywhere; the Swing buttons swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
    if (!ButtonCentre("StartGame", x, y)) return false;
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

}  // namespace
