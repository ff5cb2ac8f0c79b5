// The match scene's menu: team lists and pools it cannot play with are refused on screen, and a
// tournament saved after a match can be continued on a later start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/match/autoplay_bot.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/teams/team_data.h"
#include "game/teams/tournament_manager.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/resources.h"
#include "platform/scene/text_asset.h"
#include "platform/services/file_io.h"
#include "platform/services/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

class MenuTest : public MatchSceneTest {
 protected:
  // Reloads the scene with the shipped team text changed by `edit`.
  template <class F>
  void LoadWithTeams(F edit) {
    TextAsset* text = Resources::Load<TextAsset>("teams/teams.txt");
    ASSERT_NE(text, nullptr);
    edit(text->text);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(2);
  }
  // The text up to the header of team `n` (0-based), that is the first n teams.
  static std::string FirstTeams(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
      at = text.find("\n#", at + 1);
      if (at == std::string::npos) return text;
    }
    return text.substr(0, at + 1);
  }
  // Every team with a skill of 0: a line after each header, earlier skill lines neutralised.
  static std::string NoSkill(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
      size_t lf = text.find('\n', start);
      std::string line =
          text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
      if (line.rfind("Skill-", 0) == 0) line = "Skill-0";
      out += line + "\n";
      if (!line.empty() && line[0] == '#') out += "Skill-0\n";
      if (lf == std::string::npos) break;
      start = lf + 1;
    }
    return out;
  }
  static void ReplaceFirst(std::string& s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
  }
  void Press(const char* button) {
    GameObject* go = GameObject::Find(button);
    ASSERT_NE(go, nullptr) << button;
    ASSERT_TRUE(PressEntry(go)) << button;
  }
};

TEST_F(MenuTest, ShippedDataIsAccepted) {
  EXPECT_EQ(gm->MatchProblem(), "");
  EXPECT_EQ(gm->TournamentProblem(), "");
  Step(1);
  EXPECT_TRUE(Shown(gm->uiInfo.quickMatchButton));
  EXPECT_TRUE(Shown(gm->uiInfo.tournamentButton));
  EXPECT_FALSE(Shown(gm->uiInfo.continueTournamentButton));
  EXPECT_FALSE(Shown(gm->uiInfo.problemText->gameObject()));
}

// Each refusal is one message on the menu naming the list, the team and the line, the refused
// modes' buttons are gone, and the bot reports it at once instead of waiting for its frames.
TEST_F(MenuTest, UnplayableTeamListsAreRefusedOnScreen) {
  struct Case {
    const char* what;
    void (*edit)(std::string&);
    bool quickMatch;  // the quick match can still be played
    const char* message;
  } cases[] = {
      {"one team", [](std::string& t) { t = FirstTeams(t, 1); }, false,
       "Team list 'teams' has 1 team; a match needs at least 6"},
      {"a side of one", [](std::string& t) { t += "\n#Solo/SOL\nA. Alone\n"; }, false,
       "team 'Solo' has 1 player; a side needs at least 2"},
      {"a NUL in a name", [](std::string& t) { ReplaceFirst(t, ". ", std::string(". \0", 3)); },
       false, "has a control character in the name"},
      {"an escape in a team name",
       [](std::string& t) { t = "#Bad\x1b[31m/BAD\nA. One\nB. Two\n" + t; }, false,
       "line 1: team 'Bad\\x1b[31m' has a control character in its name"},
      {"a line that cannot be read", [](std::string& t) { t = "#One/ONE\nSkill-lots\n" + t; },
       false, "Team list 'teams', line 2: Input string was not in a correct format"},
      {"no skill anywhere", [](std::string& t) { t = NoSkill(t); }, true,
       "other teams with a skill of 1 or more; a tournament needs four"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    ASSERT_TRUE(SceneManager::LoadBuildList());
    log.Clear();
    LoadWithTeams(c.edit);
    // Wrapped to its place on the menu: each line break stands for a space.
    std::string shown = gm->uiInfo.problemText->text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_TRUE(Shown(gm->uiInfo.problemText->gameObject()));
    EXPECT_EQ(Shown(gm->uiInfo.quickMatchButton), c.quickMatch);
    EXPECT_FALSE(Shown(gm->uiInfo.tournamentButton));
    EXPECT_FALSE(Shown(gm->uiInfo.continueTournamentButton));
    // Reported once (a team beyond the kit pictures has its own error from the menu rows).
    int reported = 0;
    for (const LogEntry& e : log.entries())
      reported += e.level == LogLevel::Error && e.text == shown;
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(log.Contains("_M_range_check"));

    AutoplayBot::Settings s;
    s.tournament = true;
    std::string out = PlayAutoplay(s, 100);
    EXPECT_NE(out.find("Result: the game cannot be played: " + shown), std::string::npos) << out;
  }
}

// What a later start must see again of a tournament: counters, opponent, brackets and marks.
struct TournamentView {
  int team, wins, losses, game, place, target;
  bool inFinals;
  std::vector<std::string> names;
  std::vector<bool> marks;
  bool operator==(const TournamentView& o) const {
    return team == o.team && wins == o.wins && losses == o.losses && game == o.game &&
           place == o.place && target == o.target && inFinals == o.inFinals && names == o.names &&
           marks == o.marks;
  }
};

TournamentView ViewOf(const TournamentManager& tm) {
  TournamentView v{TournamentManager::playerTeamIndex(),
                   TournamentManager::wins,
                   TournamentManager::losses,
                   TournamentManager::currentGame(),
                   TournamentManager::placeInBrackets(),
                   TournamentManager::RequiredRuns(),
                   TournamentManager::InFinals(),
                   {},
                   {}};
  std::vector<TournamentManager::UIStuff::BracketUI> all = tm.uiStuff.quarterFinalBrackets;
  all.insert(all.end(), tm.uiStuff.semiFinalBrackets.begin(), tm.uiStuff.semiFinalBrackets.end());
  all.push_back(tm.uiStuff.finalBracket);
  for (const auto& b : all) {
    v.names.push_back((b.teamName1 ? b.teamName1->text : "") + " v " +
                      (b.teamName2 ? b.teamName2->text : ""));
    for (const Ref<GameObject>& m :
         {b.enableOnWin1, b.enableOnLoss1, b.enableOnWin2, b.enableOnLoss2})
      v.marks.push_back(m && m->activeSelf());
  }
  return v;
}

TEST_F(MenuTest, SavedTournamentGoesOnWhereItStopped) {
  Step(1);
  gm->SetBattingTeam(2);
  gm->SetTournamentMode(true);
  gm->StartGame();
  ASSERT_TRUE(PlayerPrefs::HasKey(TournamentManager::kProgressKey));
  // Saved through the store at once, not only at exit.
  std::string onDisk;
  ASSERT_TRUE(FileIO::ReadAllText(PlayerPrefs::filePath(), onDisk));
  EXPECT_NE(onDisk.find(TournamentManager::kProgressKey), std::string::npos);

  // On to the semi-finals, as the matches would take it (a pool match lost on the way).
  TournamentManager* tm = TournamentManager::single.get();
  int next = -1;
  for (bool won = false; !tm->HasSemiFinals(); won = true) next = tm->FindNextOpponent(won);
  ASSERT_GE(next, 0);
  tm->SaveProgress(next);
  TournamentView before = ViewOf(*tm);
  EXPECT_EQ(before.losses, 1);

  // A later start: nothing in memory, the menu offers to go on.
  Engine::Reset();
  PlayerPrefs::Reset();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  gm = GameManager::single.get();
  Step(2);
  EXPECT_TRUE(Shown(gm->uiInfo.continueTournamentButton));
  EXPECT_EQ(TournamentManager::wins, 0);
  Press("ContinueTournamentButton");
  Step(2);
  EXPECT_TRUE(gm->IsTourney());
  EXPECT_EQ(gm->PlayerTeamIndex(), 2);
  EXPECT_EQ(gm->FieldTeamIndex(), next);
  EXPECT_TRUE(ViewOf(*TournamentManager::single) == before);
  EXPECT_EQ(gm->uiInfo.numberGameLosses->text, "1");
  EXPECT_TRUE(Shown(gm->uiInfo.betweenFinalsMatchesEnable));
  EXPECT_EQ(gm->target(), before.target);
}

// The bot's tournaments: one lost at the first match can go on (the scene reloads to the menu
// after a loss), one won to the end leaves nothing to continue.
TEST_F(MenuTest, TournamentProgressFollowsTheMatchesPlayed) {
  AutoplayBot::Settings s;
  s.tournament = true;
  s.kind = AutoplayBot::Kind::Never;
  std::string out = PlayAutoplay(s, 200000);
  ASSERT_NE(out.find("Result: tournament lost"), std::string::npos) << out;
  ASSERT_TRUE(PlayerPrefs::HasKey(TournamentManager::kProgressKey));
  Step(2);
  gm = GameManager::single.get();
  EXPECT_TRUE(Shown(gm->uiInfo.continueTournamentButton));

  s.kind = AutoplayBot::Kind::Perfect;
  s.seed = 7;
  out = PlayAutoplay(s, 2000000);
  ASSERT_NE(out.find("Result: tournament won"), std::string::npos) << out;
  EXPECT_FALSE(PlayerPrefs::HasKey(TournamentManager::kProgressKey));
  Step(2);
  EXPECT_FALSE(Shown(GameManager::single->uiInfo.continueTournamentButton));
}

// Progress that does not fit the teams and pools (or is not ours) is not offered; asked for
// anyway, a new tournament starts.
TEST_F(MenuTest, UnfitSavedTournamentIsNotOffered) {
  const char* saved[] = {"",
                         "garbage",
                         "1;2;0;0;0;0;0;0;99;;;;;;",
                         "1;2;1;0;0;0;0;0;3;;;;;;",
                         "2;2;0;0;0;0;0;0;3;;;;;;",
                         "1;2;0;0;0;0;0;0;3;;;;1,2,3;;"};
  for (const char* text : saved) {
    SCOPED_TRACE(text);
    PlayerPrefs::SetString(TournamentManager::kProgressKey, text);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(2);
    EXPECT_FALSE(Shown(gm->uiInfo.continueTournamentButton));
    log.Clear();
    gm->SetBattingTeam(2);
    gm->ContinueTournament();
    EXPECT_TRUE(log.Contains("The saved tournament cannot be continued", LogLevel::Warning));
    EXPECT_EQ(TournamentManager::currentGame(), 0);
    EXPECT_EQ(TournamentManager::playerTeamIndex(), 2);
  }
}

}  // namespace
