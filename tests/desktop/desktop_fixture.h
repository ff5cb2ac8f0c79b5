#pragma once
// The match scene as the desktop game starts it, with scripted adverts so that no advert
// covers the game, and a way to play on through the batting card between deliveries.
#include <gtest/gtest.h>

#include "desktop_scene.h"
#include "engine_fixture.h"
#include "framework/animation/animated_sprite.h"
#include "game/match/ball.h"
#include "game/match/game_manager.h"
#include "platform/services/ads.h"

class DesktopMatchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdSdk::Set(&ads);
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    ASSERT_NE(gm, nullptr);
    Step();  // Start builds the batting card and hides the match displays
  }
  void TearDown() override {
    EngineTest::TearDown();
    AdSdk::Set(nullptr);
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

  ScriptedAdSdk ads;
  GameManager* gm = nullptr;
};
