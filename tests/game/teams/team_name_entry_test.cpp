// Naming the player's side before a new tournament, in the match scene: typed on the board,
// shown where the team's name shows, kept in the preferences store across a restart.
#include "game/teams/team_name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/render/editable_text_mesh.h"
#include "game/match/match_scene_fixture.h"
#include "game/teams/team_data.h"
#include "game/teams/tournament_manager.h"
#include "platform/render/text_mesh.h"
#include "platform/services/file_io.h"
#include "platform/services/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

class TeamNameEntryTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    Bind();
  }
  void Bind() {
    gm = GameManager::single.get();
    GameObject* go = GameObject::Find("NameEntry");
    ASSERT_NE(go, nullptr);
    entry = go->GetComponent<TeamNameEntry>();
    ASSERT_NE(entry, nullptr);
    Step(2);
  }
  void Press(const char* button) {
    GameObject* go = GameObject::Find(button);
    ASSERT_NE(go, nullptr) << button;
    ASSERT_TRUE(go->activeInHierarchy()) << button;
    ASSERT_TRUE(PressEntry(go)) << button;
    Step();
  }
  void Type(const std::string& text) {
    script.TypeAt(Time::frameCount + 1, text);
    Step();
  }
  void Key(KeyCode key) {
    script.TypeKeyAt(Time::frameCount + 1, key);
    Step(2);
  }
  std::string ListName(int team) const { return TeamData::single->teams[team].name; }
  // Backspaces for the whole of the text offered.
  static std::string Erase(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return std::string(static_cast<size_t>(n), '\b');
  }
  // The knockout slots' names of the player's team.
  std::vector<std::string> BracketNames() const {
    std::vector<std::string> out;
    const int me = TournamentManager::playerTeamIndex();
    for (const auto& b : TournamentManager::single->QuarterFinals()) {
      if (b.team1 == me) out.push_back(b.myUI.teamName1->text);
      if (b.team2 == me) out.push_back(b.myUI.teamName2->text);
    }
    return out;
  }

  TeamNameEntry* entry = nullptr;
};

TEST_F(TeamNameEntryTest, RenamedSideShowsWhereItsNameShowsAndIsKeptAcrossARestart) {
  gm->SetBattingTeam(2);
  const std::string own = ListName(2);
  Press("TournamentButton");
  ASSERT_TRUE(entry->IsOpen());
  EXPECT_TRUE(Shown(entry->nameScreen));
  EXPECT_TRUE(Shown(entry->nameBoard));
  EXPECT_FALSE(Shown(entry->menu));
  EXPECT_FALSE(gm->IsTourney());  // nothing starts before the name is given
  EXPECT_TRUE(entry->nameField->Active());
  EXPECT_TRUE(Input::textInputActive());
  EXPECT_EQ(entry->TypedName(), own);  // the team's own name is offered

  // Too long for one line of the board: the board wraps it, the name stays one line.
  const std::string name = "Zo\xC3\xAB's Larks of Reefs";  // twenty characters
  Type(Erase(own));
  EXPECT_EQ(entry->TypedName(), "");
  Type(name);
  const std::string& onBoard = entry->nameField->textMesh->text;
  EXPECT_NE(onBoard.find('\n'), std::string::npos) << onBoard;
  EXPECT_EQ(entry->TypedName(), name);
  Type(" and more");  // past the longest name: cut
  EXPECT_EQ(entry->TypedName(), name);

  Key(KeyCode::Return);
  EXPECT_FALSE(entry->IsOpen());
  EXPECT_FALSE(Shown(entry->nameScreen));
  EXPECT_FALSE(Shown(entry->nameBoard));
  EXPECT_FALSE(Input::textInputActive());
  ASSERT_TRUE(gm->IsTourney());
  EXPECT_EQ(gm->PlayerTeamIndex(), 2);
  EXPECT_EQ(gm->uiInfo.teamName->text, name);
  EXPECT_EQ(gm->uiInfo.teamShorthandName->text, "ZO\xC3\xAB");
  std::string onDisk;
  ASSERT_TRUE(FileIO::ReadAllText(PlayerPrefs::filePath(), onDisk));
  EXPECT_NE(onDisk.find("Larks of Reefs"), std::string::npos);

  // On to the knockout: the bracket names the side as renamed.
  TournamentManager* tm = TournamentManager::single.get();
  int next = -1;
  while (!tm->HasQuarterFinals()) next = tm->FindNextOpponent(true);
  ASSERT_GE(next, 0);
  tm->SaveProgress(next);
  EXPECT_EQ(BracketNames(), std::vector<std::string>{name});

  // A later start: the team list is read afresh, and continuing gives the side its name back.
  Engine::Reset();
  PlayerPrefs::Reset();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  Bind();
  EXPECT_EQ(ListName(2), own);
  Press("ContinueTournamentButton");
  Step();
  EXPECT_TRUE(gm->IsTourney());
  EXPECT_EQ(gm->uiInfo.teamName->text, name);
  EXPECT_EQ(BracketNames(), std::vector<std::string>{name});
}

TEST_F(TeamNameEntryTest, ANewTournamentOffersTheNameLastGivenToThatTeam) {
  const std::string own = ListName(4);
  PlayerPrefs::SetString(TeamNameEntry::kNameKey, "Night\tOwls ");  // a store edited by hand
  PlayerPrefs::SetString(TeamNameEntry::kNameOfKey, own);
  gm->SetBattingTeam(4);
  Press("TournamentButton");
  EXPECT_EQ(entry->TypedName(), "Night Owls");
  Key(KeyCode::Escape);  // back to the menu: nothing kept, nothing started
  EXPECT_FALSE(entry->IsOpen());
  EXPECT_TRUE(Shown(entry->menu));
  EXPECT_FALSE(Shown(entry->nameBoard));
  EXPECT_FALSE(gm->IsTourney());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(ListName(4), own);

  gm->SetBattingTeam(5);  // another team is offered its own name
  Press("TournamentButton");
  EXPECT_EQ(entry->TypedName(), ListName(5));
  Press("NameBackButton");
  EXPECT_TRUE(Shown(entry->menu));
  EXPECT_EQ(PlayerPrefs::GetString(TeamNameEntry::kNameKey), "Night\tOwls ");  // untouched
}

// Headless, every character of the field is half its 0.5 glyph height wide.
TEST_F(TeamNameEntryTest, CaretShowsWhereTheNextCharacterGoes) {
  Press("TournamentButton");
  Type(Erase(entry->TypedName()) + "abcd");
  TextMesh* bar = entry->caret.get();
  ASSERT_NE(bar, nullptr);
  const Vector3 field = entry->nameField->textMesh->transform()->localPosition;
  auto at = [&] { return bar->transform()->localPosition - field; };
  EXPECT_EQ(bar->text, "|");
  EXPECT_NEAR(at().x, 0.5f, 1e-4f);  // after the last of four characters, centred on the field
  EXPECT_NEAR(at().y, 0.0f, 1e-4f);
  Key(KeyCode::Home);
  EXPECT_NEAR(at().x, -0.5f, 1e-4f);
  Key(KeyCode::RightArrow);
  EXPECT_NEAR(at().x, -0.25f, 1e-4f);

  // It blinks while left alone, and shows again at once when it moves.
  StepSeconds(0.7);
  EXPECT_EQ(bar->text, "");
  StepSeconds(0.35);
  EXPECT_EQ(bar->text, "|");
  StepSeconds(0.6);
  EXPECT_EQ(bar->text, "");
  Key(KeyCode::End);
  EXPECT_EQ(bar->text, "|");

  // Two lines on the board: the caret follows the wrapped text.
  Type(" efgh ijkl mnopq");
  ASSERT_EQ(entry->nameField->textMesh->text, "abcd efgh ijkl\nmnopq");
  EXPECT_NEAR(at().x, 0.625f, 1e-4f);
  EXPECT_NEAR(at().y, -0.25f, 1e-4f);
  Key(KeyCode::Home);
  EXPECT_NEAR(at().x, -1.75f, 1e-4f);
  EXPECT_NEAR(at().y, 0.25f, 1e-4f);

  Key(KeyCode::Return);
  EXPECT_EQ(bar->text, "");
}

TEST_F(TeamNameEntryTest, ABlankNameKeepsTheTeamsOwn) {
  gm->SetBattingTeam(1);
  const std::string own = ListName(1);
  Press("TournamentButton");
  Type(Erase(own) + " \t ");
  Press("NamePlayButton");
  EXPECT_TRUE(gm->IsTourney());
  EXPECT_EQ(ListName(1), own);
  EXPECT_EQ(gm->uiInfo.teamName->text, own);
  EXPECT_EQ(PlayerPrefs::GetString(TeamNameEntry::kNameKey), own);
}

TEST(TeamNameEntryCleanTest, ControlCharactersBecomeSpacesAndOuterSpacesGo) {
  EXPECT_EQ(TeamNameEntry::CleanName("  Red\tLions  "), "Red Lions");
  EXPECT_EQ(TeamNameEntry::CleanName("\t \x7F"), "");
  EXPECT_EQ(TeamNameEntry::CleanName("\xC3\x89quipe"), "\xC3\x89quipe");
}

}  // namespace
