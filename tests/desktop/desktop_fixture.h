#pragma once
// The match scene as the desktop game starts it, a way to play on through the batting card
// between deliveries, and the player's clicks and the batter's swings as a test sees them.
#include <gtest/gtest.h>

#include <string>

#include "desktop_scene.h"
#include "framework/animation/animated_sprite.h"
#include "game/match/ball.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "platform/core/engine_fixture.h"

class DesktopMatchTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    if (HasFatalFailure()) return;
    Step();  // Start builds the batting card and hides the match displays
  }

  bool CardShown() const {
    GameObject* card = gm->uiInfo.batOrderDisplayControl.get();
    return card && card->activeInHierarchy();
  }
  /// Steps until `pred`, pressing space every few frames while the batting card waits for a key.
  template <class P>
  bool PlayUntil(P pred, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      if (CardShown() && Time::frameCount % 8 == 0)
        script.PressAt(Time::frameCount + 1, KeyCode::Space);
      Step();
    }
    return pred();
  }
  bool BallInFlight() const {
    return gm->ball && gm->ball->gameObject()->activeSelf() && !gm->BowlIsOver();
  }
  /// Swing animations the batter has started (the sprite logs every animation it plays).
  int Swings(const std::string& animation) const {
    std::string line = gm->batter->gameObject()->name + " plays " + animation;
    int n = 0;
    for (const auto& l : log.Lines()) n += l.find(line) != std::string::npos;
    return n;
  }
  /// Clicks the centre of the active button that calls `method` and steps on (down, up, one
  /// frame more); returns where it clicked.
  Vector2 ClickButton(const std::string& method) {
    float x = 0, y = 0;
    EXPECT_TRUE(ButtonCentre(method, x, y)) << "no active button calls " << method;
    ClickAt(Vector2(x, y));
    return Vector2(x, y);
  }
  void ClickAt(Vector2 at) {
    script.ClickAt(Time::frameCount + 1, at);
    Step(3);
  }
};
