// Scenario tests of the match scene: real scene file, scripted ads, the autoplay bot (or direct
// calls) swinging at chosen times, with the deliveries replaced where a test needs one result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/match/autoplay_bot.h"
#include "game/match/ball_force.h"
#include "game/match/batter_panel.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "game/teams/team_data.h"
#include "game/teams/tournament_manager.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_file.h"
#include "platform/services/scripted_ads_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

using HT = HitData::HitType;
using ST = Pitch::StrikeType;

// Builds one strike window. The bounds are passed on in the order given, which lets a test hand
// them over reversed, as the window written 1.2 to 1.0 below does.
Pitch::StrikeTime Window(float lo, float hi, ST side, HT hit) {
  Pitch::StrikeTime w;
  w.time = FloatRange(lo, hi);
  w.onInputType = side;
  w.hitType = hit;
  return w;
}

std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }

// Adds to the loaded scene what the scenarios steer: one fixed delivery, the targets, and a bot
// that plays. Tests set up the delivery and targets on the live managers first and start the bot
// last. After loading a scene again they must fetch gm anew and repeat that setup, because the old
// pointer belongs to the scene that was replaced.
class MatchTest : public MatchSceneTest {
 protected:
  void TearDown() override {
    // The bot goes before the engine is torn down. As a member it would otherwise live until the
    // fixture object itself is destroyed, which is after TearDown.
    bot.reset();
    MatchSceneTest::TearDown();
  }

  /// Every delivery is this one from now on.
  Pitch& OnlyPitch(std::vector<Pitch::StrikeTime> windows, bool hitsWicket = false, float at = 1) {
    // The ball always comes from the same place at the same speed, so only the windows and the
    // stumps settings decide the result. With no windows nothing can be hit. The time `at` matters
    // only together with hitsWicket.
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    p.strikeTimes = std::move(windows);
    p.hitsWicket = hitsWicket;
    p.hitsWicketAtTime = at;
    gm->pitchData->pitches = {p};
    // Refers to the copy in the list, not to the local p, and stays valid only until the list is
    // replaced, for example by the next call.
    return gm->pitchData->pitches[0];
  }
  void QuickTargets(std::vector<int> targets) {
    // The targets are taken in order, one for each match, so a tournament needs a list as long as
    // its series. A tournament manager must exist when this is called.
    TournamentManager::single->runsRequiredProgression = std::move(targets);
  }

  // The seed is fixed, so a scenario plays the same way on each run. Assigning builds the new bot
  // before the old one is destroyed, which is why the loops over cases reset the bot themselves
  // before they load the next scene.
  void StartBot(AutoplayBot::Kind kind, bool tournament = false) {
    AutoplayBot::Settings s;
    s.kind = kind;
    s.tournament = tournament;
    s.seed = 7;
    bot = std::make_unique<AutoplayBot>(s);
  }
  // Needs StartBot first. The frame limit turns a match that never finishes into a failed
  // assertion rather than a hang. The bot's end can lie beyond a scene reload, so afterwards read
  // the bot's records and not gm.
  bool PlayToEnd(int maxFrames = 200000) {
    return StepUntil([&] { return bot->Done(); }, maxFrames);
  }
  // Counts the calls whose text begins with LoadInterstitial; rfind from position 0 can match only
  // at the start. The ads object belongs to the fixture and keeps its calls across scene loads, so
  // tests compare two counts instead of reading one.
  int AdRequests() const {
    return static_cast<int>(
        std::count_if(ads.calls.begin(), ads.calls.end(),
                      [](const std::string& c) { return c.rfind("LoadInterstitial", 0) == 0; }));
  }
  // Counts log lines that contain the text, each line once however often the text occurs in it.
  // Call log.Clear() first when only the lines of one step should count.
  int LogCount(const std::string& line) const {
    auto lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(line) != std::string::npos;
    }));
  }
  // The panels are built in the scene's Start, so at least one step must have run; before that
  // at() throws for any index.
  BatterPanel* Panel(int i) const { return gm->uiInfo.batterPanels.at(i).get(); }
  // This is the team's live list: resizing it changes how many batters the match has, and must be
  // done before the innings starts.
  std::vector<Player>& Players() const { return gm->PlayerTeam()->players; }

  std::unique_ptr<AutoplayBot> bot;
};

// Suites by subject, sharing the scene fixture.
class GameManagerTest : public MatchTest {};
class InningsTest : public MatchTest {};
class PitchTest : public MatchTest {};
class ScoreboardSceneTest : public MatchTest {};

// ---- records and lookups ------------------------------------------------------------------

TEST(PitchWindows, FirstMatchingWindowDecidesEndsIncluded) {
  // The windows overlap on purpose. At 0.5 a left swing fits the first two and gets the six
  // because that window is listed first; a right swing skips the Left window and falls to the
  // Either one, a two. At 0.35 only the second window is open, and at 0.95 none is.
  Pitch p;
  p.strikeTimes = {Window(0.4f, 0.6f, ST::Left, HT::sixLeftFront),
                   Window(0.3f, 0.9f, ST::Either, HT::twoLeftFielder),
                   Window(1.2f, 1.0f, ST::Right, HT::outRight)};  // bounds in either order
  struct Case {
    float t;
    ST side;
    HT expected;
  } cases[] = {
      {0.5f, ST::Left, HT::sixLeftFront},
      {0.5f, ST::Right, HT::twoLeftFielder},
      {0.6f, ST::Left, HT::sixLeftFront},
      // A contact timed as a difference of game times lands a rounding step off the bound.
      {std::nextafter(0.6f, 1.0f), ST::Left, HT::sixLeftFront},
      {std::nextafter(0.3f, 0.0f), ST::Right, HT::twoLeftFielder},
      {0.4f, ST::Left, HT::sixLeftFront},
      {0.35f, ST::Left, HT::twoLeftFielder},
      {0.95f, ST::Left, HT::NONE},
      {0.95f, ST::Right, HT::NONE},
      {1.1f, ST::Right, HT::outRight},
      {1.1f, ST::Left, HT::NONE},
      {0.0f, ST::Either, HT::NONE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.HitTypeAt(c.t, c.side), c.expected)
        << "t=" << c.t << " side=" << static_cast<int>(c.side);
}

TEST(PitchWindows, OutcomeFollowsTheHitTypeName) {
  using O = HitData::Outcome;
  // The position is the numeric value of the hit type: 0 to 3 are sixes, 4 and 5 fours, 6 and 7
  // threes, 8 and 9 twos, 10 to 13 outs, and 14 is none. Inserting or moving a hit type in the
  // enum shifts this table, so both must change together.
  const O expected[15] = {O::Six, O::Six, O::Six, O::Six, O::Four, O::Four, O::Three, O::Three,
                          O::Two, O::Two, O::Out, O::Out, O::Out,  O::Out,  O::None};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(HitData::OutcomeOf(static_cast<HT>(i)), expected[i]) << i;
}

class ScoreboardTest : public EngineTest {
 protected:
  // Makes a panel without any scene, on an object of its own with one child for each of the eight
  // texts. No scene file fills in the references here, so they are set by hand. The highlight
  // object and the out-status graphic stay unset, which limits these tests to the texts and
  // counters.
  BatterPanel* MakePanel() {
    GameObject* go = GameObject::Create("Panel", true);
    auto* p = go->AddComponent<BatterPanel>();
    auto text = [&](const char* n) {
      GameObject* c = GameObject::Create(n, true);
      c->transform()->SetParent(go->transform(), false);
      return Ref<Text>(c->AddComponent<Text>());
    };
    p->tName = text("Name");
    p->tOutReason = text("OutReason");
    p->tRuns = text("Runs");
    p->tBalls = text("Balls");
    p->tSR = text("SR");
    p->tFours = text("Fours");
    p->tSixes = text("Sixes");
    p->tFOW = text("FOW");
    return p;
  }
};

TEST_F(ScoreboardTest, PanelCountersWriteTheirTexts) {
  BatterPanel* p = MakePanel();
  // The first Reset writes the starting texts; the fresh Text components have been given none.
  p->Reset();
  EXPECT_EQ(p->tRuns->text, "0");
  EXPECT_EQ(p->tBalls->text, "(0)");
  EXPECT_EQ(p->tSR->text, "0");
  EXPECT_EQ(p->tFOW->text, "0");
  EXPECT_EQ(p->tOutReason->text, "");
  p->SetRuns(12);  // no balls yet: no division
  EXPECT_EQ(p->tSR->text, "0");
  // The strike rate is runs per hundred balls and is worked out again when the balls change: 12 /
  // 8 * 100 gives 150.00.
  p->SetBalls(8);
  EXPECT_EQ(p->tRuns->text, "12");
  EXPECT_EQ(p->tBalls->text, "(8)");
  EXPECT_EQ(p->tSR->text, "150.00");
  p->SetRuns(1234);
  p->SetBalls(1);
  // 1234 runs from one ball is a rate of 123400, which checks both the thousands separator and the
  // two decimals.
  EXPECT_EQ(p->tSR->text, "123,400.00");
  p->SetSixes(2);
  p->SetFours(3);
  p->SetFallOfWicket(57);
  EXPECT_EQ(p->tSixes->text, "2");
  EXPECT_EQ(p->tFours->text, "3");
  EXPECT_EQ(p->tFOW->text, "57");
  // The reason is written straight into the text, with no counter behind it, so Reset has to clear
  // the text itself.
  p->tOutReason->text = "Bowled by X";
  p->Reset();
  EXPECT_EQ(p->Runs(), 0);
  EXPECT_EQ(p->Balls(), 0);
  EXPECT_EQ(p->tSR->text, "0");
  EXPECT_EQ(p->tOutReason->text, "");
}

// The limit is enforced while the scene is read, before any panel is made, so a mistyped number
// cannot make the card build 200000 rows. The message has to lead to the field: file, object,
// component, then the name within uiInfo.
TEST_F(ScoreboardTest, ABattingCardOfAbsurdSizeIsRefusedWhenTheSceneIsRead) {
  std::vector<GameObject*> roots;
  std::string error;
  EXPECT_FALSE(SceneFile::BuildFromText(
      R"({"objects": [{"components": [
           {"type": "GameManager", "uiInfo": {"requiredBatterPanels": 200000}}]}]})",
      "match.json", roots, &error));
  EXPECT_NE(error.find("match.json: objects[0].components[0].uiInfo.requiredBatterPanels: "
                       "expected integer from 0 to 64, got number 200000"),
            std::string::npos)
      << error;
  // A refused scene hands back no roots, so the caller has no half-built objects to remove.
  EXPECT_TRUE(roots.empty());
}

TEST_F(ScoreboardSceneTest, BattingCardStacksElevenRowsAndDropsTheTemplate) {
  Step(1);  // Start builds the card
  auto& panels = gm->uiInfo.batterPanels;
  ASSERT_EQ(panels.size(), 11u);
  EXPECT_FALSE(gm->uiInfo.batterPanelTemplate);
  // The rows are placed by their anchors, as fractions of the container's height measured from the
  // bottom. With eleven rows each is 1/11 high: row 0 runs from 1.0 down to about 0.909, and row
  // 10 ends at 0.
  auto rt = [&](int i) { return dynamic_cast<RectTransform*>(panels[i]->transform()); };
  EXPECT_FLOAT_EQ(rt(0)->anchorMax.y, 1.0f);
  EXPECT_NEAR(rt(0)->anchorMin.y, 1.0f - 1.0f / 11, 1e-6);
  EXPECT_NEAR(rt(10)->anchorMin.y, 0.0f, 1e-5);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(panels[i]->transform()->parent(), gm->uiInfo.batterPanelContainer.get());
    EXPECT_FALSE(panels[i]->enableToHighlight->activeSelf());
    // Each row starts exactly where the one above ends, so there is neither a gap nor an overlap;
    // row 0 has no row above it.
    if (i) {
      EXPECT_NEAR(rt(i)->anchorMax.y, rt(i - 1)->anchorMin.y, 1e-6);
    }
  }
  EXPECT_FALSE(gm->uiInfo.batOrderDisplayControl->activeSelf());
  EXPECT_FALSE(gm->uiInfo.gameplayDisplayControl->activeSelf());
  EXPECT_FALSE(gm->uiInfo.ingameScoreboardEnable->activeSelf());
}

// ---- whole quick matches ------------------------------------------------------------------

// One over of twos: 12 runs. A target of 11 is passed by one run; 12 is only reached.
TEST_F(GameManagerTest, QuickMatchWinsOnlyAboveTheTarget) {
  struct Case {
    int target;
    bool won;
  } cases[] = {{11, true}, {12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Each case starts from a freshly loaded scene, so gm, the overs, the targets and the delivery
    // are all set again before the bot starts.
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    gm->oversPerGame = 1;
    QuickTargets({c.target});
    OnlyPitch({Window(0.5f, 0.8f, ST::Either, HT::twoLeftFielder)});
    log.Clear();
    // Taken after the load, so requests made while the scene came up are not counted as the
    // match's.
    int adsBefore = AdRequests();
    StartBot(AutoplayBot::Kind::Perfect);
    ASSERT_TRUE(PlayToEnd());
    ASSERT_EQ(bot->Matches().size(), 1u);
    const auto& m = bot->Matches()[0];
    EXPECT_EQ(m.target, c.target);
    EXPECT_EQ(m.runs, 12);
    EXPECT_EQ(m.overs, "1.0");
    EXPECT_EQ(m.won, c.won);
    EXPECT_EQ(LogCount("Zorvik - win - Show Ad"), c.won ? 1 : 0);
    EXPECT_EQ(LogCount("wwwwwwwwwwwwww"), c.won ? 1 : 0);
    EXPECT_EQ(LogCount("Zorvik - Lose - Show Ad"), c.won ? 0 : 1);
    // One request at the over's end, one more after a loss; none after a win. The reloaded
    // scene's own ads object may ask for one at its start, so count up to the reload.
    EXPECT_GE(AdRequests() - adsBefore, c.won ? 1 : 2);
    // By now gm is the manager of the scene that was replaced. Its address may be compared, but it
    // must not be dereferenced.
    EXPECT_NE(GameManager::single.get(), gm);  // the scene was reloaded after the press
    bot.reset();
  }
}

// A scene without a tournament manager: the quick match's targets cannot be read. The task
// stops with the engine's null-reference error in the log instead of taking the process down.
TEST_F(GameManagerTest, QuickMatchWithoutATournamentManagerLogsTheError) {
  // One step lets the scene's Start methods run with the tournament manager still there, so the
  // only failure is the one from starting the match.
  Step(1);
  ASSERT_TRUE(TournamentManager::single);
  // A Ref to a destroyed object tests as false, which the next assertion relies on.
  Object::DestroyImmediate(TournamentManager::single.get());
  ASSERT_FALSE(TournamentManager::single);
  log.Clear();
  gm->SetTournamentMode(false);
  gm->StartGame();
  // The match starts in a task, so the error appears in the log only once frames have run.
  Step(2);
  EXPECT_EQ(LogCount("TournamentManager is null or has been destroyed (in task"), 1);
  EXPECT_FALSE(gm->uiInfo.ingameScoreboardEnable->activeSelf());
}

TEST_F(InningsTest, CollapseEndsWithFewerThanTwoBatters) {
  Step(1);
  // Three players, and every swing is out.
  gm->SetBattingTeam(0);
  // With three players two wickets end the innings. The list is cut before the bot starts, so the
  // match never sees the other players.
  Players().resize(3);
  QuickTargets({50});
  // The window spans 0 to 3 seconds, so whenever the bot makes contact the result is an out.
  OnlyPitch({Window(0.0f, 3.0f, ST::Either, HT::outLeft)});
  StartBot(AutoplayBot::Kind::Perfect);
  // Stops at the end of the innings, while the scene still holds the panels and texts checked
  // below; PlayToEnd afterwards takes the bot through the result screen.
  ASSERT_TRUE(StepUntil([&] { return gm->GameIsOver(); }));
  EXPECT_EQ(gm->BallsThrown(), 2);
  // Players 0 and 1 are out and nobody is left to come in, so both batter indices name player 2,
  // the last one standing.
  EXPECT_EQ(gm->CurrentBatterIndex(), 2);
  EXPECT_EQ(gm->OtherBatterIndex(), 2);
  EXPECT_TRUE(Players()[0].isOut);
  EXPECT_TRUE(Players()[1].isOut);
  EXPECT_FALSE(Players()[2].isOut);
  EXPECT_EQ(TextOf(gm->uiInfo.numberOut), "2");
  std::string bowler = gm->FieldTeam()->players[gm->CurrentBowlerIndex()].name;
  EXPECT_EQ(Panel(0)->tOutReason->text, "Bowled by " + bowler);
  EXPECT_EQ(Panel(1)->tOutReason->text, "Bowled by " + bowler);
  EXPECT_EQ(Panel(0)->colorThisToShowOutStatus->color, gm->uiInfo.outColor);
  ASSERT_TRUE(PlayToEnd());
  ASSERT_EQ(bot->Matches().size(), 1u);
  EXPECT_FALSE(bot->Matches()[0].won);
  EXPECT_EQ(bot->Matches()[0].wickets, 2);
}

TEST_F(InningsTest, OverEndMovesToTheNextBowlerAndAsksForOneAdvert) {
  Step(1);
  // Two overs, so the end of the first one is a change of bowler and not the end of the match.
  gm->oversPerGame = 2;
  QuickTargets({50});
  OnlyPitch({});  // nothing can be hit
  StartBot(AutoplayBot::Kind::Never);
  // The bowler is read once the first ball has been thrown, when the match has surely chosen one.
  ASSERT_TRUE(StepUntil([&] { return gm->BallsThrown() == 1; }));
  int firstBowler = gm->CurrentBowlerIndex();
  int bowlers = static_cast<int>(gm->FieldTeam()->players.size());
  ASSERT_TRUE(StepUntil([&] { return gm->currentPitchInOver() == 5; }));
  EXPECT_EQ(TextOf(gm->uiInfo.overStatus), "0.5");
  // Counted after the fifth ball, so the difference below covers just the change of overs.
  int adsBefore = AdRequests();
  gm->uiInfo.runsPerBowl[2]->text = "7";  // the reset must clear it
  // CurrentOver counts from 1 and the text counts completed overs, so the start of the second over
  // reads 2 here and "1.0" on the board.
  ASSERT_TRUE(StepUntil([&] { return gm->CurrentOver() == 2; }));
  EXPECT_EQ(TextOf(gm->uiInfo.overStatus), "1.0");
  // The bowlers take turns in list order, and the remainder brings the last one back to the first.
  EXPECT_EQ(gm->CurrentBowlerIndex(), (firstBowler + 1) % bowlers);
  EXPECT_EQ(TextOf(gm->uiInfo.bowler), gm->FieldTeam()->players[(firstBowler + 1) % bowlers].name);
  ASSERT_GE(gm->uiInfo.runsPerBowl.size(), 6u);
  for (auto& t : gm->uiInfo.runsPerBowl) EXPECT_EQ(t->text, "-");
  EXPECT_EQ(AdRequests() - adsBefore, 1);
  EXPECT_EQ(LogCount("Zorvik - Over End"), 1);
  EXPECT_FALSE(gm->GameIsOver());
  EXPECT_EQ(TextOf(gm->uiInfo.runRate), "0.0");  // no runs from seven deliveries
}

TEST_F(InningsTest, ThreeKeepsTheStrikeAndCreditsTheHitter) {
  Step(1);
  QuickTargets({50});
  OnlyPitch({Window(0.5f, 0.8f, ST::Either, HT::threeLeft)});
  StartBot(AutoplayBot::Kind::Perfect);
  ASSERT_TRUE(StepUntil([&] { return gm->BallsThrown() == 1; }));
  // Remembered before the contact, so the checks below can tell whether the strike moved.
  const int striker = gm->CurrentBatterIndex();
  ASSERT_EQ(striker, 0);
  ASSERT_TRUE(StepUntil([&] { return gm->PitchWasHit(); }));
  // Recorded in the frame of the contact: swapped and swapped back, the runs on the board.
  EXPECT_EQ(gm->currentRuns(), 3);
  EXPECT_EQ(gm->CurrentBatterIndex(), striker);
  EXPECT_EQ(gm->OtherBatterIndex(), 1);
  EXPECT_TRUE(gm->uiInfo.scoreThisHit->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(gm->uiInfo.scoreThisHit), "3");
  // The runs of the hit stay up for more than 1.2 seconds and are gone by 1.8 seconds after the
  // contact.
  StepSeconds(1.2);
  EXPECT_TRUE(gm->uiInfo.scoreThisHit->gameObject()->activeSelf());
  StepSeconds(0.6);  // the runs show for a moment over the field
  EXPECT_FALSE(gm->uiInfo.scoreThisHit->gameObject()->activeSelf());
  // Checked a second time because the contact frame has already recorded the hit: what follows
  // must neither add the runs again nor move the strike.
  EXPECT_EQ(gm->currentRuns(), 3);
  EXPECT_EQ(gm->CurrentBatterIndex(), striker);
  EXPECT_EQ(Panel(0)->Runs(), 3);
  EXPECT_EQ(Panel(1)->Runs(), 0);
  EXPECT_EQ(TextOf(gm->uiInfo.currentBatter), Players()[0].name);
  EXPECT_EQ(TextOf(gm->uiInfo.runsPerBowl[0]), "3");
  EXPECT_EQ(TextOf(gm->uiInfo.currentRuns), "3");
  // Three runs in the first over read as 3.0. The rate counts the over under way as a whole one;
  // scaling one ball up to six would give 18.0.
  EXPECT_EQ(TextOf(gm->uiInfo.runRate), "3.0");
}

// ---- stumps deliveries --------------------------------------------------------------------

TEST_F(PitchTest, StumpsDeliveryWithAndWithoutContact) {
  // Each case sets the end of the hitting window against the moment the ball reaches the stumps.
  // `wicket` marks an out by the ball itself, and the reason "Bowled" an out from the contact. In
  // "early two" contact is possible only up to 0.6, before the stumps at 0.8, so the hit counts
  // and there is no wicket.
  struct Case {
    const char* name;
    AutoplayBot::Kind bot;
    HT hit;
    float windowEnd, wicketAt;
    bool wicket;
    const char* reason;
    int runs;
  } cases[] = {
      {"no swing", AutoplayBot::Kind::Never, HT::twoLeftFielder, 0.6f, 0.8f, true, "Wicket hit", 0},
      {"early two", AutoplayBot::Kind::Perfect, HT::twoLeftFielder, 0.6f, 0.8f, false, "", 2},
      // Out everywhere the bot can reach: it swings mid-window, long before the stumps.
      {"early out", AutoplayBot::Kind::Perfect, HT::outLeft, 1.6f, 1.2f, false, "Bowled", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    QuickTargets({50});
    OnlyPitch({Window(0.0f, c.windowEnd, ST::Either, c.hit)}, true, c.wicketAt);
    StartBot(c.bot);
    bool stumpsDown = false;  // the next delivery stands them up again
    ASSERT_TRUE(StepUntil([&] {
      // Looks at the sprite in each frame and remembers a hit, since by the time the wait ends the
      // stumps may be standing again.
      stumpsDown |= gm->uiInfo.wicketImage->sprite == gm->uiInfo.wicketHit;
      return gm->BallsThrown() == 1 && gm->BowlIsOver();
    }));
    std::string bowler = gm->FieldTeam()->players[gm->CurrentBowlerIndex()].name;
    BatterPanel* p = Panel(0);
    // The reason is made a std::string because comparing the two char pointers would compare
    // addresses, not words.
    EXPECT_EQ(Players()[0].isOut, c.wicket || std::string(c.reason) == "Bowled");
    EXPECT_EQ(p->tOutReason->text, *c.reason ? std::string(c.reason) + " by " + bowler : "");
    // An out of either kind knocks them down.
    EXPECT_EQ(stumpsDown, c.wicket || std::string(c.reason) == "Bowled");
    EXPECT_EQ(gm->currentRuns(), c.runs);
    bot.reset();
  }
}

// A wicket on the innings' last ball is counted: no delivery follows to write the count.
TEST_F(InningsTest, WicketOnTheLastBallIsCounted) {
  Step(1);
  gm->oversPerGame = 1;
  QuickTargets({50});
  // Six balls and six wickets: with a full team of eleven the batters last the over, so the sixth
  // wicket falls on the very last ball.
  OnlyPitch({}, true, 1);  // never hit: every ball hits the stumps
  StartBot(AutoplayBot::Kind::Never);
  // Waits for the loss screen, when no further delivery can refresh the texts, but the scene has
  // not been reloaded yet.
  ASSERT_TRUE(StepUntil([&] { return gm->uiInfo.enableToShowLoss->activeSelf(); }));
  EXPECT_EQ(TextOf(gm->uiInfo.numberOut), "6");
  EXPECT_EQ(TextOf(gm->uiInfo.overStatus), "1.0");
  ASSERT_TRUE(PlayToEnd());
  ASSERT_EQ(bot->Matches().size(), 1u);
  EXPECT_EQ(bot->Matches()[0].wickets, 6);
}

// Bad indices name the team and the index instead of escaping as library text.
TEST_F(GameManagerTest, BadPlayerIndicesNameTheTeam) {
  EXPECT_THROW(
      {
        try {
          // The message is checked inside and the exception thrown again, so that EXPECT_THROW
          // still sees it and checks its type.
          gm->SetBattingTeam(99);
        } catch (const IndexError& e) {
          EXPECT_STREQ(e.what(), "Team index 99 is out of range (12 teams)");
          throw;
        }
      },
      IndexError);
  // One batter makes index 0 valid and the second batter's index 1 invalid; with no fielders even
  // bowler 0 is out of range. The first case keeps eleven fielders and the second eleven batters,
  // so each case has one cause.
  struct Case {
    int batters, fielders;
    std::string message;
  } cases[] = {
      {1, 11, "Other batter index 1 is out of range for team 'Harbour Kings' (1 players)"},
      {11, 0, "Bowler index 0 is out of range for team 'Valley Rovers' (0 players)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    gm->SetBattingTeam(0);
    gm->SetFieldingTeam(1);
    // The lists are cut after both teams were chosen, so the choice succeeds and the error comes
    // from starting the match.
    TeamData::single->teams[0].players.resize(static_cast<size_t>(c.batters));
    TeamData::single->teams[1].players.resize(static_cast<size_t>(c.fielders));
    log.Clear();
    gm->SetTournamentMode(false);
    gm->StartGame();
    Step(2);
    EXPECT_EQ(LogCount(c.message), 1);
    // This is the wording of libstdc++'s vector::at; finding it would mean an unchecked index
    // reached the library.
    EXPECT_EQ(LogCount("_M_range_check"), 0);
  }
}

// Choosing the player's own team as the opponent leaves the quick match to draw one.
TEST_F(GameManagerTest, QuickMatchNeverDrawsThePlayersOwnTeam) {
  // The opponent is drawn at random, so one draw could avoid team 2 by luck. With an even draw
  // from six teams, twenty draws would all miss it only about 3 times in 100.
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    // Seeded after the load and the step, so nothing they draw shifts the opponent drawn for this
    // seed.
    Random::InitState(static_cast<unsigned>(seed));
    gm->SetBattingTeam(2);
    gm->SetFieldingTeam(2);
    // Naming the same team on both sides leaves no fielding team, and that empty choice is what
    // makes StartGame draw one.
    ASSERT_EQ(gm->FieldTeam(), nullptr);
    gm->SetTournamentMode(false);
    gm->StartGame();
    int opponent = gm->FieldTeamIndex();
    EXPECT_GE(opponent, 0);
    EXPECT_LT(opponent, 6);
    EXPECT_NE(opponent, 2);
    EXPECT_EQ(TextOf(gm->uiInfo.opposingTeamName), TeamData::single->teams[opponent].name);
  }
}

// ---- tournaments --------------------------------------------------------------------------

// Every team the menu offers can start a tournament: it is in one of the two pools that the
// draws and the quarter-finals read, and both pools leave enough teams to draw from.
TEST_F(GameManagerTest, ShippedPoolsHoldEverySelectableTeam) {
  Step(1);
  TournamentManager* tm = TournamentManager::single.get();
  ASSERT_NE(tm, nullptr);
  ASSERT_GE(tm->pools.size(), 2u);
  const auto& teams = TeamData::single->teams;
  // Counts the teams with a skill of at least 1. A pool that names a team outside the list makes
  // at() throw, which fails the test.
  auto withSkill = [&](const std::vector<int>& v) {
    return std::count_if(v.begin(), v.end(), [&](int t) { return teams.at(t).skill >= 1; });
  };
  for (int t = 0; t < static_cast<int>(teams.size()); ++t) {
    SCOPED_TRACE(teams[t].name);
    int mine = -1;
    // Only the first two pools count, and the search stops at the first one that holds the team.
    for (int p = 0; p < 2 && mine < 0; ++p) {
      const auto& members = tm->pools[p].teams;
      if (std::find(members.begin(), members.end(), t) != members.end()) mine = p;
    }
    ASSERT_GE(mine, 0) << "team " << t << " is in neither pools[0] nor pools[1]";
    std::vector<int> others;
    for (int u : tm->pools[mine].teams)
      if (u != t) others.push_back(u);
    // With pools 0 and 1, subtracting from 1 gives the other one.
    const std::vector<int>& rival = tm->pools[1 - mine].teams;
    EXPECT_GE(others.size(), 4u);
    EXPECT_GE(withSkill(others), 4);
    EXPECT_GE(rival.size(), 4u);
    EXPECT_GE(withSkill(rival), 4);
    // The series fits the target list: pool matches, quarter-final, semi-final, final.
    EXPECT_LE(others.size() + 3, tm->runsRequiredProgression.size());
    // Restarting as each team in turn proves that the first opponent comes from that team's own
    // pool and is never the team itself.
    tm->Restart(t);
    int first = tm->FindFirstOpponent();
    EXPECT_NE(first, t);
    EXPECT_NE(std::find(others.begin(), others.end(), first), others.end());
  }
}

TEST_F(GameManagerTest, TournamentWonThroughPoolsAndKnockouts) {
  StartBot(AutoplayBot::Kind::Perfect, true);
  // Watch the knockout stage before the final reload takes the bracket away.
  std::vector<int> quarterMarks;
  int wonText = -1;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Fetched again in each frame, and checked for null, because the manager can be replaced
        // while the bot plays.
        auto* tm = TournamentManager::single.get();
        if (tm && tm->HasFinal() && quarterMarks.empty()) {
          // The marks are taken once, in the first frame that has a final. Each bracket becomes a
          // number: 1 for a win on side 1, 2 for a loss on side 2, 4 for a win on side 2, 8 for a
          // loss on side 1. A clear result is therefore 1 + 2 = 3 or 4 + 8 = 12; any other sum is
          // a missing or contradictory mark.
          for (auto& b : tm->uiStuff.quarterFinalBrackets)
            quarterMarks.push_back(
                (b.enableOnWin1->activeSelf() ? 1 : 0) + (b.enableOnLoss2->activeSelf() ? 2 : 0) +
                (b.enableOnWin2->activeSelf() ? 4 : 0) + (b.enableOnLoss1->activeSelf() ? 8 : 0));
        }
        // The text is read only while gm is still the current manager, so a reloaded scene is
        // never touched through the old pointer.
        if (gm && GameManager::single.get() == gm && wonText < 0 && bot->Matches().size() == 2)
          wonText = std::atoi(gm->uiInfo.numberGameWins->text.c_str());
        return bot->Done();
      },
      400000));
  const auto& m = bot->Matches();
  // Team 0's pool holds six teams: five pool matches, then the knockouts.
  ASSERT_EQ(m.size(), 8u);
  const char* stages[] = {"pool", "pool",          "pool",       "pool",
                          "pool", "quarter-final", "semi-final", "final"};
  // The scene's own targets, one for each match in order. The step between them grows by one each
  // time, from 1 between 8 and 9 to 7 between 29 and 36.
  const int targets[] = {8, 9, 11, 14, 18, 23, 29, 36};
  for (size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i].stage, stages[i]) << i;
    EXPECT_EQ(m[i].target, targets[i]) << i;
    EXPECT_TRUE(m[i].won) << i;
  }
  EXPECT_TRUE(TournamentManager::WonTourney());
  // The counters are static, so they can still be read after the final's reload.
  EXPECT_EQ(TournamentManager::wins, 8);
  EXPECT_EQ(wonText, 0);  // shown before the first win is recorded
  ASSERT_EQ(quarterMarks.size(), 4u);
  for (int marks : quarterMarks)
    EXPECT_TRUE(marks == 3 || marks == 12) << marks;  // win and loss on opposite sides
  EXPECT_EQ(LogCount("nnnnnnnnn"), 7);
  EXPECT_EQ(LogCount("Zorvik - Setting Wins"), 8);
  const std::string& out = bot->Output();
  EXPECT_NE(out.find("Quarter-final 1:"), std::string::npos);
  EXPECT_NE(out.find("won)"), std::string::npos);
  // Cuts from the last "Result:" to the end, so the line must match fully and nothing may follow
  // it.
  EXPECT_EQ(out.substr(out.rfind("Result:")), "Result: tournament won, 8 matches won of 8\n");
  EXPECT_NE(GameManager::single.get(), gm);
}

// Each card lists its own match's batters: the pair at the crease when the match before ended
// did not bat in the next one unless they came in again.
TEST_F(GameManagerTest, CardListsOnlyItsOwnMatchsBatters) {
  Step(1);
  // Ten equal targets cover the whole series, and two sixes, 12 runs, are enough to pass each one.
  QuickTargets(std::vector<int>(10, 10));
  OnlyPitch({}, true, 0.5f);  // every ball hits the stumps
  StartBot(AutoplayBot::Kind::Perfect, true);
  // Three wickets bring five players in: three are out and two are at the crease when the delivery
  // changes.
  ASSERT_TRUE(StepUntil([&] { return TextOf(gm->uiInfo.numberOut) == "3"; }));
  // Players 3 and 4 are in; from now on every ball goes for six.
  OnlyPitch({Window(0.2f, 1.2f, ST::Either, HT::sixLeftFront)});
  ASSERT_TRUE(StepUntil([&] { return bot->Matches().size() >= 2; }));
  const std::string out = bot->Output();
  size_t second = out.find("Match 2 ");
  ASSERT_NE(second, std::string::npos) << out;
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // Splits the output at the second match's heading, so each card is counted on its own.
  std::string first = out.substr(0, second), card = out.substr(second);
  EXPECT_EQ(count(first, "not out"), 2) << first;
  EXPECT_EQ(count(first, "Wicket hit by"), 3) << first;
  EXPECT_EQ(count(card, "not out"), 2) << card;
  // The sixes lose no wicket, so only the opening pair bats and 11 - 2 = 9 did not. A pair carried
  // over from the first match would lower this count.
  EXPECT_EQ(count(card, "did not bat"), 9) << card;
}

TEST_F(GameManagerTest, TournamentLostReloadsAfterThePress) {
  Step(1);
  OnlyPitch({});
  StartBot(AutoplayBot::Kind::Never, true);
  ASSERT_TRUE(StepUntil([&] { return gm->uiInfo.enableToShowLoss->activeSelf(); }));
  EXPECT_EQ(LogCount("Zorvik - Lose - Show Ad"), 1);
  // The loss screen is already up, yet the loss is recorded only once the bot has pressed on, so
  // the counter reads 0 here and 1 below.
  EXPECT_EQ(TournamentManager::losses, 0);
  ASSERT_TRUE(PlayToEnd());
  EXPECT_EQ(TournamentManager::losses, 1);
  EXPECT_NE(GameManager::single.get(), gm);
  ASSERT_EQ(bot->Matches().size(), 1u);
  EXPECT_FALSE(bot->Matches()[0].won);
  EXPECT_EQ(bot->Matches()[0].stage, "pool");
}

// ---- the bot's output ---------------------------------------------------------------------

class AutoplayTest : public ScriptedAdsTest {
 protected:
  std::string Run(AutoplayBot::Kind kind, bool tournament, uint32_t s) {
    // The engine and the shared tournament state are cleared first and the generator seeded last,
    // so nothing from an earlier run in the same process can change the output. The one seed
    // serves both the game's random numbers and the bot.
    Engine::Reset();
    TournamentManager::ResetShared();
    Random::InitState(s);
    AutoplayBot::Settings set;
    set.kind = kind;
    set.tournament = tournament;
    set.seed = s;
    return PlayAutoplay(set, 400000);
  }
};

TEST_F(AutoplayTest, SameSeedAndBotGiveTheSameOutput) {
  struct Case {
    AutoplayBot::Kind kind;
    bool tournament;
  } cases[] = {{AutoplayBot::Kind::Perfect, false}, {AutoplayBot::Kind::Random, false},
               {AutoplayBot::Kind::Never, false},   {AutoplayBot::Kind::Random, true},
               {AutoplayBot::Kind::Watch, false},   {AutoplayBot::Kind::Rhythm, false}};
  for (const Case& c : cases) {
    // Both runs happen in one process, so state left over by the first shows up as a difference in
    // the second.
    std::string a = Run(c.kind, c.tournament, 11), b = Run(c.kind, c.tournament, 11);
    EXPECT_EQ(a, b);
    ASSERT_FALSE(a.empty());
    // The output ends with a newline. Searching back from the character before it finds the
    // newline that ends the line above, and the last line starts right after that.
    size_t last = a.rfind('\n', a.size() - 2);
    std::string lastLine = a.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(lastLine.rfind("Result:", 0), 0u) << a;
    EXPECT_EQ(a.find("unfinished"), std::string::npos) << a;
    EXPECT_NE(a.find("Total: "), std::string::npos);
  }
}

TEST_F(AutoplayTest, TheSwingsDecideTheMatch) {
  // Both runs share the seed and differ only in the bot, so the swings alone account for a win on
  // one side and a loss without a run on the other.
  std::string perfect = Run(AutoplayBot::Kind::Perfect, false, 3);
  std::string never = Run(AutoplayBot::Kind::Never, false, 3);
  EXPECT_NE(perfect.find("Result: won"), std::string::npos) << perfect;
  EXPECT_NE(never.find("Result: lost, 0/"), std::string::npos) << never;
}

}  // namespace
