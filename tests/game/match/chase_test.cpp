// The chase as the player reads it: the line beside the scoreboard, the summary on the result
// screen with its margin and best batter, "Play again" with the same teams, the teams kept for
// the next visit to the menu, and the next match of a tournament.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/translator.h"
#include "framework/render/editable_text_mesh.h"
#include "framework/util/utility_extensions.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball_force.h"
#include "game/match/chase_label.h"
#include "game/match/game_manager.h"
#include "game/match/language_choice.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/match_summary.h"
#include "game/match/pitch.h"
#include "game/teams/team_data.h"
#include "game/teams/team_list_panel.h"
#include "game/teams/team_memory.h"
#include "game/teams/team_name_entry.h"
#include "game/teams/team_panel.h"
#include "game/teams/tournament_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

namespace {

using HT = HitData::HitType;
using ST = Pitch::StrikeType;

class ChaseTest : public MatchSceneTest {
 protected:
  void TearDown() override {
    bot.reset();
    MatchSceneTest::TearDown();
  }
  ChaseLabel* Label() const {
    GameObject* board = gm->uiInfo.ingameScoreboardEnable.get();
    return board ? board->GetComponentInChildren<ChaseLabel>(true) : nullptr;
  }
  std::string LabelShown() const {
    ChaseLabel* l = Label();
    if (!l || !l->body->activeInHierarchy()) return "";
    return l->text->text;
  }
  /// Every delivery from now on: a two wherever the bat meets it, or no contact at all.
  void EveryBall(HT hit, bool contact = true) {
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    if (contact) {
      Pitch::StrikeTime w;
      w.time = FloatRange(0.5f, 0.8f);
      w.onInputType = ST::Either;
      w.hitType = hit;
      p.strikeTimes = {w};
    }
    gm->pitchData->pitches = {p};
  }
  void StartBot(bool tournament = false) {
    AutoplayBot::Settings s;
    s.kind = AutoplayBot::Kind::Perfect;
    s.tournament = tournament;
    s.seed = 7;
    bot = std::make_unique<AutoplayBot>(s);
  }
  GameObject* ResultScreen() const {
    for (const Ref<GameObject>* s : {&gm->uiInfo.enableToShowWin, &gm->uiInfo.enableToShowLoss})
      if (*s && (*s)->activeInHierarchy()) return s->get();
    return nullptr;
  }
  static std::string TextAt(GameObject* root, const char* name) {
    for (Text* t : root->GetComponentsInChildren<Text>(true))
      if (t->gameObject()->name == name) return t->text;
    return "(no " + std::string(name) + ")";
  }
  /// Presses `key` in the next frame, then steps on a few frames.
  void Press(KeyCode key) {
    script.PressAt(Time::frameCount + 1, key);
    Step(3);
  }
  void Press(GamepadButton button) {
    script.PressAt(Time::frameCount + 1, button);
    Step(3);
  }
  /// A quick match between `batting` and `opponent` of one over in which no ball is hit,
  /// played with the batting card's presses, up to its result screen.
  void PlayToTheResult(int batting, int opponent) {
    gm->oversPerGame = 1;
    EveryBall(HT::NONE, false);
    gm->SetBattingTeam(batting);
    if (opponent >= 0) gm->SetFieldingTeam(opponent);
    // The menu's own item, which also takes the menu away.
    ASSERT_TRUE(PressEntry(gm->uiInfo.quickMatchButton.get()));
    ASSERT_TRUE(StepUntil([&] {
      if (gm->uiInfo.batOrderDisplayControl->activeInHierarchy() && Time::frameCount % 8 == 0)
        script.PressAt(Time::frameCount + 1, KeyCode::Space);
      return ResultScreen() != nullptr;
    }));
    Step(20);  // past the screen's first moment, in which presses are not taken
  }

  std::unique_ptr<AutoplayBot> bot;
};

// ---- the words of a chase -----------------------------------------------------------------

TEST_F(ChaseTest, TheLineAndTheMarginSayWhatIsNeededAndHowItEnded) {
  Step(1);
  ChaseLabel* label = Label();
  ASSERT_NE(label, nullptr);
  auto* choice = GameObject::Find("LanguageButton")->GetComponent<LanguageChoice>();
  struct Case {
    SystemLanguage language;
    ChaseState s;  // runs, target, balls left, balls to spare, wickets in hand, over, won
    const char* line;
    const char* margin;
  };
  const SystemLanguage en = SystemLanguage::English, es = SystemLanguage::Spanish,
                       fr = SystemLanguage::French;
  const Case cases[] = {
      {en, {9, 31, 14, 13, 10, false, false}, "Need 23 from 14", "Lost by 22 runs"},
      {en, {30, 31, 1, 0, 4, false, false}, "Need 2 off the last ball", "Lost by 1 run"},
      {en,
       {31, 31, 6, 5, 2, false, false},
       "Scores level: 1 to win from 6",
       "Scores level: one run short of a win"},
      {en,
       {31, 31, 1, 0, 2, false, false},
       "Scores level: 1 to win off the last ball",
       "Scores level: one run short of a win"},
      {en, {32, 31, 10, 9, 6, true, true}, "You won!", "Won by 6 wickets with 9 balls to spare"},
      {en, {35, 31, 2, 1, 1, true, true}, "You won!", "Won by 1 wicket with 1 ball to spare"},
      {en, {33, 31, 0, 0, 3, true, true}, "You won!", "Won by 3 wickets off the last ball"},
      {en, {19, 31, 0, 0, 0, true, false}, "Lost by 12 runs", "Lost by 12 runs"},
      {en, {30, 31, 4, 4, 0, true, false}, "Lost by 1 run", "Lost by 1 run"},
      {en,
       {31, 31, 0, 0, 5, true, false},
       "Scores level: one run short of a win",
       "Scores level: one run short of a win"},
      // A target past the end of the list cannot be passed: nothing to say.
      {en, {40, INT_MAX, 12, 12, 9, false, false}, "", ""},
      {es, {9, 31, 14, 13, 10, false, false}, "Faltan 23 en 14", "Perdido por 22 carreras"},
      {es,
       {33, 31, 0, 0, 1, true, true},
       "\xc2\xa1Has ganado!",
       "Ganado por 1 wicket en la \xc3\xbaltima bola"},
      {es, {30, 31, 0, 0, 2, true, false}, "Perdido por 1 carrera", "Perdido por 1 carrera"},
      {fr,
       {31, 31, 3, 2, 2, false, false},
       "\xc3\x89galit\xc3\xa9, encore 1 en 3",
       "\xc3\x89galit\xc3\xa9 : il manquait un point pour gagner"},
      {fr,
       {40, 31, 5, 4, 7, true, true},
       "Gagn\xc3\xa9 !",
       "Gagn\xc3\xa9 par 7 guichets avec 4 balles d'avance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    choice->ChooseLanguage(static_cast<int>(c.language));
    EXPECT_EQ(label->texts.Situation(c.s), c.line);
    EXPECT_EQ(label->texts.Margin(c.s), c.margin);
  }
}

// One over in which every ball goes for two against a target of 10: level after five balls,
// passed off the last one. The line follows each delivery, the summary tells the rest.
TEST_F(ChaseTest, TheLineFollowsTheInningsAndTheSummaryTellsItsEnd) {
  Step(1);
  gm->oversPerGame = 1;
  TournamentManager::single->runsRequiredProgression = {10};
  EveryBall(HT::twoLeftFielder);
  StartBot();
  std::vector<std::string> seen;
  std::string result, margin, score, best;  // the result screen's, read while it is up
  ASSERT_TRUE(StepUntil([&] {
    gm = GameManager::single.get();  // a new one once the scene is reloaded after the result
    if (!gm) return false;
    std::string now = LabelShown();
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    if (GameObject* screen = result.empty() ? ResultScreen() : nullptr) {
      result = screen->name;
      margin = TextAt(screen, "Margin");
      score = TextAt(screen, "Score");
      best = TextAt(screen, "BestBatter");
    }
    return bot->Done();
  }));
  const std::vector<std::string> expected = {
      "Need 11 from 6", "Need 9 from 5", "Need 7 from 4",
      "Need 5 from 3",  "Need 3 from 2", "Scores level: 1 to win off the last ball",
      "You won!"};
  // In this order, with the moments between a hit's runs and its delivery's end in between.
  auto at = seen.begin();
  for (const std::string& e : expected) {
    at = std::find(at, seen.end(), e);
    ASSERT_NE(at, seen.end()) << "\"" << e
                              << "\" not seen in order; seen: " << ::testing::PrintToString(seen);
  }
  EXPECT_EQ(result, "Win");
  const Team& team = TeamData::single->teams.at(0);
  const std::string wickets = std::to_string(team.players.size() - 1);
  EXPECT_EQ(margin, "Won by " + wickets + " wickets off the last ball");
  EXPECT_EQ(score, team.name + " 12/0  \xc2\xb7  Overs 1.0  \xc2\xb7  Target 10");
  // Twos keep the strike: the opener faced every ball and is not out.
  EXPECT_EQ(best, "Best batter: " + team.players.at(0).name + " 12* (6)");
}

// ---- after the match ----------------------------------------------------------------------

// "Play again" by keys, by the controller, by the mouse and by touch starts the same match again
// (the opponent drawn the first time too); "Menu" goes back to the menu with the teams preselected.
TEST_F(ChaseTest, PlayAgainRestartsWithTheSameTeamsAndMenuOffersThem) {
  struct Case {
    const char* way;
    int opponent;  // -1: none chosen, the quick match draws one
    bool again;
  } cases[] = {{"keys", 5, true},  {"controller", 2, true},    {"mouse", -1, true},
               {"touch", 1, true}, {"menu by keys", 5, false}, {"menu, drawn opponent", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    PlayerPrefs::DeleteAll();  // no teams kept from the case before
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    PlayToTheResult(3, c.opponent);
    if (HasFatalFailure()) return;
    GameManager* first = gm;
    const int played = gm->FieldTeamIndex();
    ASSERT_GE(played, 0);
    GameObject* screen = ResultScreen();
    Transform* again = UtilityExtensions::DescendantByName(screen->transform(), "PlayAgainButton");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->gameObject()->activeInHierarchy());
    const std::string way = c.way;
    if (way == "keys") {
      Press(KeyCode::LeftArrow);  // from Menu, where the selection starts
      Press(KeyCode::Return);
    } else if (way == "controller") {
      Press(GamepadButton::DPadLeft);
      Press(GamepadButton::A);
    } else if (way == "mouse" || way == "touch") {
      Rect r = UI::ScreenRectOf(again->gameObject());
      Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
      if (way == "mouse")
        script.ClickAt(Time::frameCount + 1, centre);
      else
        script.TouchAt(Time::frameCount + 1, centre, 2);
      Step(4);
    } else {
      Press(KeyCode::Return);
    }
    ASSERT_TRUE(StepUntil([&] { return GameManager::single.get() != first; }, 600));
    gm = GameManager::single.get();
    Step(5);
    EXPECT_EQ(gm->PlayerTeamIndex(), 3);
    GameObject* menu = GameObject::Find("Menu");
    if (c.again) {
      EXPECT_EQ(gm->FieldTeamIndex(), played);
      EXPECT_EQ(gm->uiInfo.opposingTeamName->text, TeamData::single->teams[played].name);
      EXPECT_FALSE(gm->IsTourney());
      EXPECT_FALSE(menu && menu->activeInHierarchy());
      EXPECT_TRUE(gm->uiInfo.batOrderDisplayControl->activeInHierarchy());
    } else {
      EXPECT_EQ(gm->FieldTeamIndex(), c.opponent);  // a drawn opponent was not chosen
      EXPECT_TRUE(menu && menu->activeInHierarchy());
      EXPECT_EQ(gm->BallsThrown(), 0);
      EXPECT_FALSE(gm->uiInfo.batOrderDisplayControl->activeInHierarchy());
    }
  }
}

// A tournament goes on by itself: its result screens offer no choice.
TEST_F(ChaseTest, ATournamentsResultOffersNoPlayAgain) {
  Step(1);
  EveryBall(HT::NONE, false);
  gm->oversPerGame = 1;
  StartBot(true);
  ASSERT_TRUE(StepUntil([&] { return ResultScreen() != nullptr; }));
  Transform* again =
      UtilityExtensions::DescendantByName(ResultScreen()->transform(), "PlayAgainButton");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->gameObject()->activeInHierarchy());
  EXPECT_NE(TextAt(ResultScreen(), "Margin"), "");
}

// The teams of the last match come back after the program has been closed and started again,
// on the menu's rows too.
TEST_F(ChaseTest, TheTeamsChosenSurviveARestart) {
  Step(1);
  auto rows = [] {
    std::vector<TeamListPanel*> out;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      for (TeamListPanel* p : root->GetComponentsInChildren<TeamListPanel>(true)) out.push_back(p);
    return out;
  };
  for (TeamListPanel* row : rows())
    row->Panels()
        .at(row->opponentRow ? 2 : 4)
        ->gameObject()
        ->SendMessage(row->opponentRow ? "SetFieldingTeamToThis" : "SetBattingTeamToThis");
  gm->SetTournamentMode(false);
  gm->StartGame();
  Step(2);

  Engine::Reset();
  PlayerPrefs::Reset();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  gm = GameManager::single.get();
  Step(2);
  EXPECT_EQ(gm->PlayerTeamIndex(), 4);
  EXPECT_EQ(gm->FieldTeamIndex(), 2);
  for (TeamListPanel* row : rows()) {
    int chosen = row->opponentRow ? 2 : 4;
    for (size_t i = 0; i < row->Panels().size(); ++i)
      EXPECT_EQ(row->Panels()[i]->chosenMark->activeSelf(), static_cast<int>(i) == chosen)
          << (row->opponentRow ? "opponent " : "team ") << i;
  }
}

// A side renamed for a tournament is kept as the team of the list it renames.
TEST_F(ChaseTest, ARenamedSideIsKeptAsItsTeam) {
  Step(1);
  gm->SetBattingTeam(2);
  TeamNameEntry* entry = GameObject::Find("NameEntry")->GetComponent<TeamNameEntry>();
  entry->Open();
  entry->nameField->SetText("Larks of Reefs");
  entry->Confirm();
  ASSERT_TRUE(gm->IsTourney());
  ASSERT_EQ(gm->PlayerTeam()->name, "Larks of Reefs");
  log.Clear();
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  gm = GameManager::single.get();
  Step(1);
  EXPECT_EQ(gm->PlayerTeamIndex(), 2);
  EXPECT_FALSE(log.Contains("is not in the team list"));
}

// What the store keeps is checked against the team list it comes back to.
TEST_F(ChaseTest, KeptTeamsAreReadAgainstTheTeamList) {
  const std::vector<Team>& teams = TeamData::single->teams;
  const std::string t1 = teams.at(1).name, t2 = teams.at(2).name, t4 = teams.at(4).name,
                    t5 = teams.at(5).name;
  struct Case {
    const char* what;
    int index;
    std::string name;
    int opponentIndex;
    std::string opponentName;
    int batting, opponent;  // what the menu preselects (0, -1: nothing)
    const char* warning;
  } cases[] = {
      {"both kept", 2, t2, 5, t5, 2, 5, nullptr},
      {"a list grown in front", 9, t1, 0, t4, 1, 4, nullptr},
      {"the name wins", 3, t5, -1, "", 5, -1, nullptr},
      {"a team gone", 3, "Nobody XI", 4, t4, 0, -1,
       "'Nobody XI' kept in the preferences (lastBattingTeamName)"},
      {"an opponent gone", 1, t1, 4, "Gone CC", 1, -1,
       "'Gone CC' kept in the preferences (lastOpponentName)"},
      {"the own team as opponent", 2, t2, 2, t2, 2, -1, nullptr},
      {"nothing kept", -1, "", -1, "", 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    if (c.index >= 0) PlayerPrefs::SetInt(TeamMemory::kBattingKey, c.index);
    if (!c.name.empty()) PlayerPrefs::SetString(TeamMemory::kBattingNameKey, c.name);
    PlayerPrefs::SetInt(TeamMemory::kOpponentKey, c.opponentIndex);
    PlayerPrefs::SetString(TeamMemory::kOpponentNameKey, c.opponentName);
    log.Clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    EXPECT_EQ(gm->PlayerTeamIndex(), c.batting);
    EXPECT_EQ(gm->FieldTeamIndex(), c.opponent);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << ::testing::PrintToString(log.Lines());
    }
  }
  // A value of the wrong kind is read as none kept.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString(TeamMemory::kBattingKey, "three");
  PlayerPrefs::SetInt(TeamMemory::kBattingNameKey, 3);
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  gm = GameManager::single.get();
  Step(1);
  EXPECT_EQ(gm->PlayerTeamIndex(), 0);
}

// ---- between tournament matches -----------------------------------------------------------

TEST_F(ChaseTest, BetweenMatchesTheNextOpponentAndTargetAreNamedAndTheOwnTeamIsMarked) {
  Step(1);
  gm->SetBattingTeam(1);
  gm->SetTournamentMode(true);
  gm->StartGame();
  ASSERT_TRUE(StepUntil([&] { return gm->uiInfo.betweenPoolMatchesEnable->activeInHierarchy(); }));
  Step(1);
  EXPECT_EQ(TextAt(gm->uiInfo.betweenPoolMatchesEnable.get(), "NextMatch"),
            "Next: " + gm->FieldTeam()->name + "  \xc2\xb7  Target 8");

  // Through the pool stage to the knockouts, as the match controller asks after each win.
  TournamentManager* tm = TournamentManager::single.get();
  int next = -1;
  while (!TournamentManager::InFinals()) next = tm->FindNextOpponent(true);
  ASSERT_GE(next, 0);
  auto ownMarks = [](const TournamentManager::UIStuff::BracketUI& b, int team1, int team2) {
    EXPECT_EQ(b.ownTeam1->activeSelf(), team1 == 1) << b.teamName1->text;
    EXPECT_EQ(b.ownTeam2->activeSelf(), team2 == 1) << b.teamName2->text;
    return b.ownTeam1->activeSelf() + b.ownTeam2->activeSelf();
  };
  int marked = 0;
  for (const TournamentManager::Bracket& b : tm->QuarterFinals())
    marked += ownMarks(b.myUI, b.team1, b.team2);
  EXPECT_EQ(marked, 1);
  next = tm->FindNextOpponent(true);
  ASSERT_TRUE(tm->HasSemiFinals());
  marked = 0;
  for (const TournamentManager::Bracket& b : tm->SemiFinals())
    marked += ownMarks(b.myUI, b.team1, b.team2);
  EXPECT_EQ(marked, 1);

  gm->SetFieldingTeam(next);
  gm->uiInfo.betweenPoolMatchesEnable->SetActive(false);
  gm->uiInfo.betweenFinalsMatchesEnable->SetActive(true);
  EXPECT_EQ(TextAt(gm->uiInfo.betweenFinalsMatchesEnable.get(), "NextMatch"),
            "Next: " + TeamData::single->teams.at(next).name + "  \xc2\xb7  Target " +
                std::to_string(TournamentManager::RequiredRuns()));
}

}  // namespace
