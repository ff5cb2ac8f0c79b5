/*
 * Plays tournaments through TournamentManager: four pool matches, then quarter-final, semi-final
 * and final. Restart draws the player's pool schedule and four qualifiers from each pool,
 * FindFirstOpponent opens the series, and each FindNextOpponent call reports the match just played
 * and returns the next opponent, or -1 when the run is over. The counts of wins, losses and games
 * are static, while pools and brackets belong to the component. Since the draws are random, tests
 * check shares over many runs or read outcomes back from the bracket marks.
 */
#include "game/teams/tournament_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/teams/team_data.h"
#include "platform/core/engine_fixture.h"
#include "platform/ui/graphic.h"

namespace {

// One bracket display: two name texts and four marks, inactive until set.
struct BracketView {
  Text* name1;
  Text* name2;
  GameObject* loss1;
  GameObject* win1;
  GameObject* loss2;
  GameObject* win2;
  // "W" / "L" for each side, "-" for a side without a mark, "?" for an impossible mix.
  std::string Marks() const {
    auto side = [](GameObject* w, GameObject* l) {
      if (w->activeSelf() && !l->activeSelf()) return 'W';
      if (!w->activeSelf() && l->activeSelf()) return 'L';
      if (!w->activeSelf() && !l->activeSelf()) return '-';
      return '?';
    };
    // Side 1 comes first: "WL" means side 1 won, "--" that no marks are shown.
    return {side(win1, loss1), side(win2, loss2)};
  }
};

}  // namespace

class TournamentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MakeTeams(std::vector<int>(10, 100));
    GameObject* go = GameObject::Create("Tournament");
    tm = go->AddComponent<TournamentManager>();
    tm->pools = {{{0, 1, 2, 3, 4}, {}}, {{5, 6, 7, 8, 9}, {}}};
    finalView = AddView(tm->uiStuff.finalBracket, "F");
    for (int i = 0; i < 2; ++i) {
      tm->uiStuff.semiFinalBrackets.emplace_back();
      semiViews.push_back(AddView(tm->uiStuff.semiFinalBrackets.back(), "S" + std::to_string(i)));
    }
    for (int i = 0; i < 4; ++i) {
      tm->uiStuff.quarterFinalBrackets.emplace_back();
      quarterViews.push_back(
          AddView(tm->uiStuff.quarterFinalBrackets.back(), "Q" + std::to_string(i)));
    }
  }

  void MakeTeams(const std::vector<int>& skills) {
    std::string text;
    for (size_t i = 0; i < skills.size(); ++i)
      text += "#Team " + std::to_string(i) + "/T" + std::to_string(i) + "\nSkill-" +
              std::to_string(skills[i]) + "\nA. Player\n";
    if (!teams) {
      teams = GameObject::Create("Teams")->AddComponent<TeamData>();
    }
    teams->teams.clear();
    TeamData::Parse(text, teams->teams);
    TeamData::single = teams;
  }

  BracketView AddView(TournamentManager::UIStuff::BracketUI& ui, const std::string& label) {
    auto mark = [&](const std::string& n) {
      GameObject* g = GameObject::Create(label + n);
      g->SetActive(false);
      return g;
    };
    BracketView v{GameObject::Create(label + "name1")->AddComponent<Text>(),
                  GameObject::Create(label + "name2")->AddComponent<Text>(),
                  mark("loss1"),
                  mark("win1"),
                  mark("loss2"),
                  mark("win2")};
    ui.teamName1 = v.name1;
    ui.teamName2 = v.name2;
    ui.enableOnLoss1 = v.loss1;
    ui.enableOnWin1 = v.win1;
    ui.enableOnLoss2 = v.loss2;
    ui.enableOnWin2 = v.win2;
    return v;
  }

  static std::string Name(int team) { return "Team " + std::to_string(team); }

  // Plays the pool stage: `lossesFirst` losses, then wins; returns the opponents met.
  std::vector<int> PlayPool(int player, int lossesFirst = 0) {
    tm->Restart(player);
    std::vector<int> met{tm->FindFirstOpponent()};
    // Call i reports pool match i, counted from 1: with lossesFirst = 2 the calls pass false,
    // false, true. Only three of the four pool results are in when this returns; the caller's next
    // FindNextOpponent reports the fourth and, unless it eliminates the player, leads into the
    // quarter-finals.
    for (int i = 1; i < 4; ++i) met.push_back(tm->FindNextOpponent(i > lossesFirst));
    return met;
  }

  TeamData* teams = nullptr;
  TournamentManager* tm = nullptr;
  BracketView finalView;
  std::vector<BracketView> semiViews, quarterViews;
};

TEST_F(TournamentTest, PoolScheduleMeetsEveryOtherPoolTeamOnce) {
  tm->Restart(2);
  std::vector<int> schedule = TournamentManager::poolSchedule();
  int first = tm->FindFirstOpponent();
  EXPECT_EQ(TournamentManager::wins, 0);
  EXPECT_EQ(TournamentManager::currentGame(), 0);
  EXPECT_FALSE(TournamentManager::InFinals());
  std::vector<int> met{first};
  for (int i = 0; i < 3; ++i) {
    met.push_back(tm->FindNextOpponent(true));
    EXPECT_FALSE(TournamentManager::InFinals());
  }
  EXPECT_EQ(met, schedule);
  std::sort(met.begin(), met.end());
  EXPECT_EQ(met, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(TournamentManager::wins, 3);
  EXPECT_EQ(TournamentManager::currentGame(), 3);
}

TEST_F(TournamentTest, PoolScheduleOrderIsRandom) {
  std::map<int, int> firstOpponent;
  for (int run = 0; run < 400; ++run) {
    tm->Restart(0);
    // Restart alone fixes the schedule, so the first opponent can be read without playing. Each
    // count has a standard deviation near 9 around 100, which puts the limit of 60 more than four
    // deviations away.
    ++firstOpponent[TournamentManager::GetCurrentOpponent()];
  }
  ASSERT_EQ(firstOpponent.size(), 4u);
  for (auto [team, count] : firstOpponent) {
    EXPECT_NE(team, 0);
    EXPECT_GT(count, 60) << team;  // about 100 each
  }
}

TEST_F(TournamentTest, QualifierDrawsAreWeightedBySkill) {
  // Pool 0 holds the player (team 0); pool 1's skills make the draw uneven.
  MakeTeams({100, 100, 100, 100, 100, 100, 100, 50, 10, 0});
  const int runs = 3000;
  std::map<int, int> otherFirst, mineLast;
  for (int run = 0; run < runs; ++run) {
    tm->Restart(0);
    const auto& other = tm->pools[1].winners;
    // Team 9 has skill 0, so the other four of this pool must all qualify and chance decides only
    // their order.
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(std::count(other.begin(), other.end(), 9), 0) << "skill 0 never qualifies";
    ++otherFirst[other.front()];
    // The player's pool is reversed: its first accepted team is last.
    const auto& mine = tm->pools[0].winners;
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_EQ(std::count(mine.begin(), mine.end(), 0), 0) << "the player is not drawn";
    ++mineLast[mine.back()];
  }
  // The first accepted team is chosen with probability skill / (sum of skills).
  auto share = [&](std::map<int, int>& m, int team) { return m[team] / double(runs); };
  // The skills of teams 5 to 9 sum to 260, which gives shares of about 0.385, 0.385, 0.192 and
  // 0.038. Each margin is over four standard deviations for 3000 runs, so chance rarely fails the
  // test.
  EXPECT_NEAR(share(otherFirst, 5), 100.0 / 260, 0.04);
  EXPECT_NEAR(share(otherFirst, 6), 100.0 / 260, 0.04);
  EXPECT_NEAR(share(otherFirst, 7), 50.0 / 260, 0.03);
  EXPECT_NEAR(share(otherFirst, 8), 10.0 / 260, 0.015);
  for (int t = 1; t <= 4; ++t) EXPECT_NEAR(share(mineLast, t), 0.25, 0.04) << t;
}

TEST_F(TournamentTest, EqualSkillGivesFourDistinctQualifiers) {
  tm->Restart(7);
  // Team 7 is in the second pool, so "mine" is pools[1]. Both are copies, because sorting the
  // pools themselves would lose the seed order; std::unique compares only neighbours and needs the
  // sort.
  auto mine = tm->pools[1].winners, other = tm->pools[0].winners;
  std::sort(mine.begin(), mine.end());
  std::sort(other.begin(), other.end());
  EXPECT_EQ(std::unique(mine.begin(), mine.end()), mine.end());
  EXPECT_EQ(std::unique(other.begin(), other.end()), other.end());
  EXPECT_EQ(mine.size(), 4u);
  EXPECT_EQ(other.size(), 4u);
  EXPECT_EQ(std::count(mine.begin(), mine.end(), 7), 0);
}

TEST_F(TournamentTest, TargetsRiseThroughTheSeries) {
  tm->Restart(1);
  tm->FindFirstOpponent();
  std::vector<int> targets{TournamentManager::RequiredRuns()};
  for (int i = 0; i < 6; ++i) {
    tm->FindNextOpponent(true);
    targets.push_back(TournamentManager::RequiredRuns());
  }
  // The step grows by one each match: 8 + 1 = 9, 9 + 2 = 11, up to 23 + 6 = 29. Seven targets
  // cover four pool matches and three finals rounds.
  EXPECT_EQ(targets, (std::vector<int>{8, 9, 11, 14, 18, 23, 29}));
  EXPECT_EQ(tm->FindNextOpponent(true), -1);
  EXPECT_TRUE(TournamentManager::WonTourney());
  EXPECT_EQ(TournamentManager::RequiredRuns(), 36);
  // With a single entry, the current game lies past the end of the progression, and the target
  // becomes INT_MAX, which no int score can exceed.
  tm->runsRequiredProgression = {5};
  EXPECT_EQ(TournamentManager::RequiredRuns(), INT_MAX);
}

TEST_F(TournamentTest, WinningEverythingThroughQuarterSemiAndFinal) {
  PlayPool(2);
  // The player's pool is pools[0] and no match was lost: seed 0, against the other's fourth.
  std::vector<int> seeds0 = tm->pools[0].winners, seeds1 = tm->pools[1].winners;
  int qfOpponent = tm->FindNextOpponent(true);
  EXPECT_TRUE(TournamentManager::InFinals());
  ASSERT_EQ(tm->pools[0].winners.size(), 5u);
  EXPECT_EQ(tm->pools[0].winners[0], 2);
  EXPECT_EQ(qfOpponent, seeds1[3]);
  const auto& qf = tm->QuarterFinals();
  ASSERT_EQ(qf.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    int team1 = k == 0 ? 2 : seeds0[k - 1];  // the player pushed the others one seed down
    // Bracket k pairs seed k of the first pool with seed 3 - k of the second: for k = 1 that is
    // seeds0[0], moved down by the player, against seeds1[2]. The former fourth seed, seeds0[3],
    // ends at index 4 and gets no bracket.
    EXPECT_EQ(qf[k].team1, team1);
    EXPECT_EQ(qf[k].team2, seeds1[3 - k]);
    EXPECT_EQ(quarterViews[k].name1->text, Name(team1));
    EXPECT_EQ(quarterViews[k].name2->text, Name(seeds1[3 - k]));
    EXPECT_EQ(quarterViews[k].Marks(), "--");
  }

  // This reports the quarter-final win, and the other three brackets are decided at random. Their
  // winners are therefore read back from the marks and gathered in bracket order.
  int sfOpponent = tm->FindNextOpponent(true);
  EXPECT_EQ(quarterViews[0].Marks(), "WL");
  std::vector<int> l;
  for (int k = 0; k < 4; ++k) {
    std::string m = quarterViews[k].Marks();
    // Fatal, since the next line takes anything but "WL" as a win for team2.
    ASSERT_TRUE(m == "WL" || m == "LW") << k << " " << m;
    l.push_back(m == "WL" ? qf[k].team1 : qf[k].team2);
  }
  EXPECT_EQ(l[0], 2);
  // Semi-final 0 joins the winners of brackets 0 and 1, semi-final 1 those of 2 and 3.
  EXPECT_EQ(sfOpponent, l[1]);
  EXPECT_EQ(semiViews[0].name1->text, Name(l[0]));
  EXPECT_EQ(semiViews[0].name2->text, Name(l[1]));
  EXPECT_EQ(semiViews[1].name1->text, Name(l[2]));
  EXPECT_EQ(semiViews[1].name2->text, Name(l[3]));

  int finalOpponent = tm->FindNextOpponent(true);
  EXPECT_EQ(semiViews[0].Marks(), "WL");
  std::string m = semiViews[1].Marks();
  ASSERT_TRUE(m == "WL" || m == "LW") << m;
  int otherFinalist = m == "WL" ? l[2] : l[3];
  EXPECT_EQ(finalOpponent, otherFinalist);
  EXPECT_EQ(finalView.name1->text, Name(2));
  EXPECT_EQ(finalView.name2->text, Name(otherFinalist));

  EXPECT_EQ(tm->FindNextOpponent(true), -1);
  EXPECT_TRUE(TournamentManager::WonTourney());
  EXPECT_FALSE(TournamentManager::GotSecond());
  EXPECT_EQ(finalView.Marks(), "--");  // the final's display gets no marks
  EXPECT_EQ(TournamentManager::wins, 7);
}

TEST_F(TournamentTest, PlayerInSecondPoolMeetsFirstPoolsFourthInLastBracket) {
  PlayPool(6);
  std::vector<int> seeds0 = tm->pools[0].winners;
  int opponent = tm->FindNextOpponent(true);
  EXPECT_EQ(tm->pools[1].winners[0], 6);
  // Side 2 of bracket k takes seed 3 - k of the second pool, so the player as seed 0 lands in
  // bracket 3 and meets the first pool's seed 3.
  EXPECT_EQ(opponent, seeds0[3]);
  EXPECT_EQ(tm->QuarterFinals()[3].team1, seeds0[3]);
  EXPECT_EQ(tm->QuarterFinals()[3].team2, 6);
  // Winning as side 2 marks side 2.
  tm->FindNextOpponent(true);
  EXPECT_EQ(quarterViews[3].Marks(), "LW");
}

TEST_F(TournamentTest, ComputerBracketsAreFairCoins) {
  int side1 = 0;
  const int runs = 400;
  for (int run = 0; run < runs; ++run) {
    // The views are reused between runs. A mark left on from an earlier run beside a new one could
    // read as "?" and be missed by the count.
    for (auto& v : quarterViews)
      for (GameObject* g : {v.loss1, v.win1, v.loss2, v.win2}) g->SetActive(false);
    PlayPool(0);
    tm->FindNextOpponent(true);
    tm->FindNextOpponent(true);
    // Bracket 0 is left out because the player wins it by report, not by chance. The other three
    // give 1200 draws in all.
    for (int k = 1; k < 4; ++k) side1 += quarterViews[k].Marks() == "WL";
  }
  EXPECT_NEAR(side1 / double(3 * runs), 0.5, 0.05);
}

TEST_F(TournamentTest, PoolLossesMoveThePlayerDownTheSeeds) {
  // Two pool losses: seed 2, third quarter-final; its winner is L[2] and meets L[3].
  PlayPool(3, 2);
  EXPECT_EQ(TournamentManager::losses, 2);
  // The number of pool losses is the seed: two losses give seed 2, hence bracket 2 and the
  // opponent seeds1[3 - 2].
  EXPECT_EQ(TournamentManager::placeInBrackets(), 2);
  std::vector<int> seeds1 = tm->pools[1].winners;
  int opponent = tm->FindNextOpponent(true);
  EXPECT_EQ(tm->pools[0].winners[2], 3);
  EXPECT_EQ(opponent, seeds1[1]);
  EXPECT_EQ(tm->QuarterFinals()[2].team1, 3);
  int sf = tm->FindNextOpponent(true);
  const auto& qf = tm->QuarterFinals();
  int l3 = quarterViews[3].Marks() == "WL" ? qf[3].team1 : qf[3].team2;
  EXPECT_EQ(sf, l3);
  EXPECT_EQ(semiViews[1].name1->text, Name(3));
}

TEST_F(TournamentTest, LostQuarterFinalIsMarkedAndEndsTheRun) {
  PlayPool(0);
  tm->FindNextOpponent(true);
  // In the finals a single loss ends the run, whereas the pool stage allows three. The other
  // quarter-finals are still decided and marked.
  EXPECT_EQ(tm->FindNextOpponent(false), -1);
  EXPECT_EQ(TournamentManager::losses, 1);
  EXPECT_EQ(quarterViews[0].Marks(), "LW");
  for (int k = 1; k < 4; ++k) {
    std::string m = quarterViews[k].Marks();
    EXPECT_TRUE(m == "WL" || m == "LW") << k;
  }
  // Only the round just played is decided: no semi-final is drawn or named.
  EXPECT_FALSE(tm->HasSemiFinals());
  for (const BracketView& v : semiViews) {
    EXPECT_EQ(v.name1->text, "");
    EXPECT_EQ(v.name2->text, "");
  }
  EXPECT_FALSE(TournamentManager::WonTourney());
  EXPECT_FALSE(TournamentManager::GotSecond());
}

TEST_F(TournamentTest, LostSemiFinalAndLostFinal) {
  PlayPool(0);
  tm->FindNextOpponent(true);
  tm->FindNextOpponent(true);
  EXPECT_EQ(tm->FindNextOpponent(false), -1);
  EXPECT_EQ(semiViews[0].Marks(), "LW");
  std::string other = semiViews[1].Marks();
  EXPECT_TRUE(other == "WL" || other == "LW") << other;
  EXPECT_FALSE(tm->HasFinal());
  EXPECT_EQ(finalView.name1->text, "");
  EXPECT_EQ(finalView.name2->text, "");

  tm->Restart(0);
  // The first pass only opens the series; the six after it each report a win and bring the player
  // to the final. The loss reported after the loop is therefore the final's.
  for (int i = 0; i < 7; ++i)
    ASSERT_NE(i ? tm->FindNextOpponent(true) : tm->FindFirstOpponent(), -1);
  EXPECT_EQ(tm->FindNextOpponent(false), -1);
  EXPECT_TRUE(TournamentManager::GotSecond());
  EXPECT_FALSE(TournamentManager::WonTourney());
}

TEST_F(TournamentTest, FourthLossEliminatesWithoutAdvancing) {
  PlayPool(4, 3);
  EXPECT_EQ(TournamentManager::losses, 3);
  int game = TournamentManager::currentGame();
  EXPECT_EQ(tm->FindNextOpponent(false), -1);
  EXPECT_EQ(TournamentManager::losses, 4);
  // The call that eliminates the player counts the loss but leaves the game index where it was.
  EXPECT_EQ(TournamentManager::currentGame(), game);
  EXPECT_FALSE(TournamentManager::InFinals());
}

TEST_F(TournamentTest, SharedStateOutlivesTheComponent) {
  PlayPool(1);
  // Destruction takes effect at the next Step, after which single refers to nothing. The win and
  // game counts are static and keep their values, and creating another component does not reset
  // them: its target of 14 is the entry for game index 3.
  Object::Destroy(tm->gameObject());
  Step();
  EXPECT_FALSE(TournamentManager::single);
  EXPECT_EQ(TournamentManager::wins, 3);
  EXPECT_EQ(TournamentManager::currentGame(), 3);
  auto* again = GameObject::Create("Tournament 2")->AddComponent<TournamentManager>();
  EXPECT_EQ(TournamentManager::single.get(), again);
  EXPECT_EQ(TournamentManager::RequiredRuns(), 14);
}

// The pools a tournament can be played with, checked against the team list.
TEST_F(TournamentTest, PoolsThatCannotPlayATournamentAreNamed) {
  struct Case {
    const char* what;
    // Messages count pools from 1 but give team indices from 0, so pools[1] is "Pool 2". A team's
    // own pool is counted without the team itself, so a pool of four leaves 3. Teams of skill 0 do
    // not count, as the draw never picks them.
    std::vector<std::vector<int>> pools;
    std::vector<int> skills;
    const char* message;  // empty: accepted
  } cases[] = {
      {"two pools of five", {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}, std::vector<int>(10, 100), ""},
      {"one pool",
       {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
       std::vector<int>(10, 100),
       "The tournament needs two pools; the scene has 1"},
      {"a team the list lacks",
       {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 12}},
       std::vector<int>(10, 100),
       "Pool 2 names team 12, which the team list does not have (10 teams)"},
      {"a team in neither pool",
       {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}},
       std::vector<int>(11, 100),
       "Team 'Team 10' (line 31) is in neither pool, so it cannot play a tournament"},
      {"a pool of four",
       {{0, 1, 2, 3}, {4, 5, 6, 7, 8, 9}},
       std::vector<int>(10, 100),
       "Team 'Team 0' (line 1): its pool (pool 1) has 3 other teams with a skill of 1 or more; a "
       "tournament needs four"},
      {"no skill in the other pool",
       {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}},
       {100, 100, 100, 100, 100, 0, 0, 0, 100, 100},
       "Team 'Team 0' (line 1): the other pool (pool 2) has 2 teams with a skill of 1 or more; a "
       "tournament needs four"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeTeams(c.skills);
    tm->pools.clear();
    for (const std::vector<int>& p : c.pools) tm->pools.push_back({p, {}});
    EXPECT_EQ(tm->CheckTeams(teams->teams), c.message);
  }
}
