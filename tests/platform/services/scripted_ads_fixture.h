#pragma once
// An engine test with the scripted advert SDK in place and the build list read: what whole runs
// of the game (the bot, the program's own run) need.
#include <gtest/gtest.h>

#include "platform/core/engine_fixture.h"
#include "platform/core/scene.h"
#include "platform/services/scripted_ad_sdk.h"

class ScriptedAdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdSdk::Set(&ads);
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  void TearDown() override {
    EngineTest::TearDown();
    AdSdk::Set(nullptr);
  }
  ScriptedAdSdk ads;
};
