// Naming the player's side in the game's window: the keys and text come as the window's events.
#ifdef CRICKET_HAVE_SDL
#include <gtest/gtest.h>

#include <string>

#include "framework/render/editable_text_mesh.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/teams/team_data.h"
#include "game/teams/team_name_entry.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_window_fixture.h"
#include "platform/services/scripted_ad_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

// The fixture loads the match scene with a scripted ad SDK in place and keeps plain pointers to
// the scene's game manager and name entry. The test posts SDL key and text events, then steps
// frames before it checks what they did.
class DesktopNameEntryTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // before a scene is loaded.
    if (HasFatalFailure()) return;
    AdSdk::Set(&ads);
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    entry = GameObject::Find("NameEntry")->GetComponent<TeamNameEntry>();
    Step(2);
  }
  void TearDown() override {
    SdlWindowTest::TearDown();
    // The SDK is a member of this fixture, so the global pointer to it is cleared before the
    // member is destroyed.
    AdSdk::Set(nullptr);
  }
  void Tap(KeyCode key) {
    SdlEvents::Key(key, true);
    Step();
    SdlEvents::Key(key, false);
    Step();
  }
  ScriptedAdSdk ads;
  GameManager* gm = nullptr;
  TeamNameEntry* entry = nullptr;
};

TEST_F(DesktopNameEntryTest, TypedInTheWindowAndKept) {
  gm->SetBattingTeam(1);
  // A copy, so the last check still has the name from before the typing.
  const std::string own = TeamData::single->teams[1].name;
  ASSERT_TRUE(PressEntry(GameObject::Find("TournamentButton")));
  Step();
  ASSERT_TRUE(entry->IsOpen());
  ASSERT_TRUE(Input::textInputActive());

  // Escape on the board goes back to the menu; the menu's own Escape does not quit the game.
  Application::ResetState();
  Tap(KeyCode::Escape);
  EXPECT_FALSE(entry->IsOpen());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_FALSE(Input::textInputActive());

  ASSERT_TRUE(PressEntry(GameObject::Find("TournamentButton")));
  Step();
  ASSERT_TRUE(entry->IsOpen());
  // One key down per byte, with no release between: UTF-8 never has fewer bytes than characters,
  // so this is enough to empty the name.
  for (size_t i = 0; i < own.size(); ++i) SdlEvents::Key(KeyCode::Backspace, true);
  // The literal is split because b and e are hex digits, which the \x9C escape would otherwise
  // take in.
  SdlEvents::Text(
      "\xC3\x9C"
      "ber ");
  SdlEvents::Text("Larks");
  Step();
  SdlEvents::Key(KeyCode::Backspace, false);
  // Home then Delete removes the two-byte capital as one character, and the small letter typed in
  // its place gives the name expected below.
  Tap(KeyCode::Home);
  Tap(KeyCode::Delete);
  SdlEvents::Text("\xC3\xBC");
  Step();
  EXPECT_EQ(entry->TypedName(),
            "\xC3\xBC"
            "ber Larks");
  Tap(KeyCode::Return);
  EXPECT_FALSE(entry->IsOpen());
  EXPECT_TRUE(gm->IsTourney());
  EXPECT_EQ(gm->uiInfo.teamName->text,
            "\xC3\xBC"
            "ber Larks");
  EXPECT_EQ(PlayerPrefs::GetString(TeamNameEntry::kNameOfKey), own);
}

}  // namespace
#endif
