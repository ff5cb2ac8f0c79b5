#pragma once
// The match scene as the desktop game starts it, with scripted adverts so that no advert
// covers the game, and a way to play on through the batting card between deliveries.
#include <gtest/gtest.h>

#include "desktop_scene.h"
#include "engine_fixture.h"
#include "framework/animation/animated_sprite.h"
#include "game/match/ball.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "platform/services/ads.h"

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
};
