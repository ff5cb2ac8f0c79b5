#include "game/match/batting_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/animation/animated_sprite.h"
#include "framework/core/custom_input.h"
#include "game/match/controls_screen.h"
#include "game/match/game_menu_keys.h"
#include "match_scene_fixture.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/graphic.h"

namespace {

class BattingControlsTest : public MatchSceneTest {
 protected:
  /// A quick match started by direct calls, stepped until the first ball is on its way.
  void ToFirstBall() {
    gm = GameManager::single.get();
    Step(1);
    gm->SetBattingTeam(0);
    gm->SetTournamentMode(false);
    gm->StartGame();
    // The batting order waits for a key.
    for (int f = 0; f < 3000 && gm->BallsThrown() < 1; ++f) {
      if (f % 30 == 20) script.PressAt(Time::frameCount + 1, KeyCode::Space);
      Step(1);
    }
    ASSERT_EQ(gm->BallsThrown(), 1);
    ASSERT_FALSE(gm->Swung());
  }
  /// The program's end and a new start: everything goes, the preferences file stays.
  void Restart() {
    PlayerPrefs::Save();
    Engine::Reset();
    Input::Reset();
    PlayerPrefs::Reset();
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  }
  void Press(KeyCode key) {
    script.PressAt(Time::frameCount + 1, key);
    Step(1);
  }
  /// A real click in the middle of the named object's rectangle, and a frame for the release.
  void Click(GameObject* go) {
    ASSERT_NE(go, nullptr);
    // A menu item in the field, or a button of the screen's interface.
    auto* item = go->GetComponent<GameMenuItem>();
    Rect r = item ? GameMenuKeys::ScreenRectOf(item) : go->GetComponent<Graphic>()->ScreenRect();
    script.ClickAt(Time::frameCount + 1, Vector2(r.x + r.width / 2, r.y + r.height / 2));
    Step(2);
  }
  static GameObject* Named(GameObject* root, const std::string& name) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
};

TEST_F(BattingControlsTest, TheSceneNamesTheBattingKeys) {
  Step(1);
  struct Case {
    const char* control;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"SwingLeft", {KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickButton4}},
      {"SwingRight", {KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickButton5}},
      {"Continue", {KeyCode::Space, KeyCode::Return, KeyCode::JoystickButton0}},
      {"Pause", {KeyCode::Escape, KeyCode::P, KeyCode::JoystickButton7}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomInput::GetControl("Batting", c.control).positiveKeys, c.keys) << c.control;
}

TEST_F(BattingControlsTest, ASwingKeyOfTheSetSwings) {
  ToFirstBall();
  Press(KeyCode::A);
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingLeftAnimation);
}

TEST_F(BattingControlsTest, ARemappedKeySwingsAfterARestart) {
  Step(1);
  BattingControls::Rebind("SwingRight", {KeyCode::E});
  EXPECT_EQ(PlayerPrefs::GetString("controls.Batting.SwingRight"), "E");
  Restart();
  ToFirstBall();
  EXPECT_EQ(CustomInput::GetControl("Batting", "SwingRight").positiveKeys,
            (std::vector<KeyCode>{KeyCode::E}));
  Press(KeyCode::D);  // no longer swing keys
  Press(KeyCode::RightArrow);
  EXPECT_FALSE(gm->Swung());
  Press(KeyCode::E);
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingRightAnimation);

  // Back to the scene's keys, also after the next restart.
  BattingControls::ResetBindings();
  EXPECT_EQ(CustomInput::GetControl("Batting", "SwingRight").positiveKeys[1], KeyCode::D);
  Restart();
  Step(1);
  EXPECT_EQ(CustomInput::GetControl("Batting", "SwingRight").positiveKeys[1], KeyCode::D);
}

// The menu's Controls button, a row's Change button, the new key, Back: all with the mouse and
// one key press; the key stays after a restart.
TEST_F(BattingControlsTest, TheControlsScreenTakesTheNextKey) {
  Step(1);
  GameObject* menu = GameObject::Find("Menu");
  GameObject* screen = Named(GameObject::Find("Canvas"), "ControlsScreen");
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->activeSelf());
  Click(Named(menu, "ControlsButton"));
  ASSERT_TRUE(screen->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
  auto* cs = screen->GetComponent<ControlsScreen>();
  // Swing left, swing right, continue, pause.
  ASSERT_EQ(cs->keyTexts.size(), 4u);
  EXPECT_EQ(cs->keyTexts[0]->text, "LeftArrow / A / JoystickButton4");
  EXPECT_EQ(cs->keyTexts[2]->text, "Space / Return / JoystickButton0");
  EXPECT_EQ(cs->keyTexts[3]->text, "Escape / P / JoystickButton7");

  std::vector<GameObject*> change;
  for (Transform* t : screen->GetComponentsInChildren<Transform>())
    if (t->gameObject()->name == "ChangeButton") change.push_back(t->gameObject());
  ASSERT_EQ(change.size(), 4u);
  Click(change[0]);
  EXPECT_EQ(cs->listening(), 0);
  EXPECT_EQ(cs->keyTexts[0]->text, "...");
  EXPECT_EQ(cs->hint->text, "Press the new key");
  Press(KeyCode::Q);
  EXPECT_EQ(cs->listening(), -1);
  // The controller's button stays beside the new key.
  EXPECT_EQ(cs->keyTexts[0]->text, "Q / JoystickButton4");
  EXPECT_EQ(PlayerPrefs::GetString("controls.Batting.SwingLeft"), "Q,JoystickButton4");
  EXPECT_EQ(cs->hint->text, "Choose a control to change");
  Click(change[2]);
  Press(KeyCode::C);
  EXPECT_EQ(cs->keyTexts[2]->text, "C / JoystickButton0");
  EXPECT_EQ(PlayerPrefs::GetString("controls.Batting.Continue"), "C,JoystickButton0");

  Click(Named(screen, "BackButton"));
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(menu->activeSelf());

  Restart();
  ToFirstBall();
  Press(KeyCode::Q);
  EXPECT_TRUE(gm->Swung());
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingLeftAnimation);
}

// P pauses as Escape does (the set's Pause control); paused, the swing keys do nothing.
TEST_F(BattingControlsTest, ThePauseControlPausesAndResumes) {
  ToFirstBall();
  GameObject* pause = Named(GameObject::Find("Canvas"), "PauseScreen");
  ASSERT_NE(pause, nullptr);
  Press(KeyCode::P);
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  Press(KeyCode::A);
  EXPECT_FALSE(gm->Swung());
  Press(KeyCode::P);
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_EQ(Time::timeScale, 1);
  Press(KeyCode::A);
  EXPECT_TRUE(gm->Swung());
}

TEST_F(BattingControlsTest, DamagedBindingsKeepTheUsualKeys) {
  PlayerPrefs::SetString("controls.Batting.SwingLeft", "Q,NoSuchKey");
  PlayerPrefs::SetString("controls.Batting.Continue", "");
  Restart();
  Step(1);
  EXPECT_TRUE(log.Contains("Preference controls.Batting.SwingLeft: unknown key 'NoSuchKey'",
                           LogLevel::Warning));
  EXPECT_TRUE(
      log.Contains("Preference controls.Batting.Continue lists no keys", LogLevel::Warning));
  EXPECT_EQ(CustomInput::GetControl("Batting", "SwingLeft").positiveKeys[0], KeyCode::LeftArrow);
  EXPECT_EQ(CustomInput::GetControl("Batting", "Continue").positiveKeys[0], KeyCode::Space);
  EXPECT_THROW(BattingControls::Rebind("SwingLeft", {}), InvalidOperationError);
  EXPECT_THROW(BattingControls::Rebind("Swing", {KeyCode::Q}), KeyNotFoundError);
  EXPECT_EQ(PlayerPrefs::GetString("controls.Batting.SwingLeft"), "Q,NoSuchKey");  // untouched
}

}  // namespace
