#pragma once
// The match scene loaded from the build list, with scripted adverts so that none covers the game.
#include <gtest/gtest.h>

#include "game/match/game_manager.h"
#include "platform/core/engine_fixture.h"
#include "platform/services/scripted_ad_sdk.h"

class MatchSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdSdk::Set(&ads);
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    AdSdk::Set(nullptr);
  }

  ScriptedAdSdk ads;
  GameManager* gm = nullptr;
};
