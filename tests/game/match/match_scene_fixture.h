#pragma once
// The match scene loaded from the build list, with scripted adverts so that none covers the game.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/game_menu_item.h"
#include "game/match/game_manager.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/services/scripted_ad_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

/// Presses the menu entry or screen button `go` as its click would: a menu item is activated,
/// a Button clicked. False when it is neither.
inline bool PressEntry(GameObject* go) {
  if (!go) return false;
  if (auto* item = go->GetComponent<GameMenuItem>()) {
    item->Activate();
    return true;
  }
  if (auto* b = go->GetComponent<Button>()) {
    b->Click();
    return true;
  }
  return false;
}

/// The words on a menu entry or a screen button.
inline std::string LabelOf(GameObject* go) {
  if (!go) return "";
  if (auto* t = go->GetComponentInChildren<TextMesh>()) return t->text;
  if (auto* t = go->GetComponentInChildren<Text>()) return t->text;
  return "";
}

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
