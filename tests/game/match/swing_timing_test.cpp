// The timing of a swing: the verdict and its word, the shipped deliveries' sweet spots against
// their real flight, the bots that time by rhythm and by eye, and a press before the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/animation/animated_sprite.h"
#include "framework/core/translator.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "game/match/swing_timing.h"
#include "game/match/timing_cue.h"
#include "game/teams/tournament_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace {

using V = SwingTiming::Verdict;

class SwingTimingTest : public MatchSceneTest {
 protected:
  TimingCue* Cue() const {
    GameObject* go = GameObject::Find("TimingCue");
    return go ? go->GetComponent<TimingCue>() : nullptr;
  }
  float PlaneZ() const { return gm->hitdata->transform()->position().z; }
};

TEST_F(SwingTimingTest, VerdictAndWordOfAContact) {
  TimingCue* cue = Cue();
  ASSERT_NE(cue, nullptr);
  struct Case {
    float offset;  // contact less sweet spot, seconds
    bool beforeRelease;
    V verdict;
    int ms;
    const char* english;
  } cases[] = {
      {-0.2f, true, V::TooEarly, 0, "Too early"},
      {0.0f, true, V::TooEarly, 0, "Too early"},  // the press, not the contact, was early
      {-0.5f, false, V::Early, 500, "Early 500 ms"},
      {-0.043f, false, V::Early, 40, "Early 40 ms"},
      {-0.031f, false, V::Early, 30, "Early 30 ms"},
      {-0.03f, false, V::Perfect, 0, "Perfect"},
      {0.0f, false, V::Perfect, 0, "Perfect"},
      {0.029f, false, V::Perfect, 0, "Perfect"},
      {0.034f, false, V::Late, 30, "Late 30 ms"},
      {0.296f, false, V::Late, 300, "Late 300 ms"},
      {0.31f, false, V::TooLate, 0, "Too late"},
  };
  for (const Case& c : cases) {
    SwingTiming::Judgement j = SwingTiming::Judge(c.offset, c.beforeRelease);
    EXPECT_EQ(j.verdict, c.verdict) << c.offset;
    EXPECT_EQ(j.ms, c.ms) << c.offset;
    EXPECT_EQ(cue->WordFor(j), c.english) << c.offset;
  }
  EXPECT_EQ(cue->WordFor({}), "");
  // The words come from the language tables.
  Translator::SetLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(cue->WordFor({V::Early, 40}), "Pronto, 40 ms");
  EXPECT_EQ(cue->WordFor({V::TooEarly, 0}), "Demasiado pronto");
  Translator::SetLanguage(SystemLanguage::French);
  EXPECT_EQ(cue->WordFor({V::Late, 30}), "En retard de 30 ms");
  EXPECT_EQ(cue->WordFor({V::Perfect, 0}), "Parfait");
  Translator::SetLanguage(SystemLanguage::English);
}

TEST(SwingTimingArrival, FollowsTheLaunchAlongTheLine) {
  BallForce d;
  d.ballOrigin = Vector3(0, 1, 18);
  d.ballVelocity = Vector3(0, 3, -20);
  EXPECT_NEAR(SwingTiming::ArrivalTime(d, 0, 0.16f), 0.9f, 1e-5f);  // gravity plays no part
  d.ballForce = Vector3(0, 0, -0.16f * 10);                         // 10 u/s^2 towards the bat
  EXPECT_NEAR(SwingTiming::ArrivalTime(d, 0, 0.16f), (-20 + std::sqrt(400 + 360.0f)) / 10, 1e-4f);
  d.ballForce = Vector3();
  d.ballVelocity = Vector3(0, 0, 5);  // going away
  EXPECT_LT(SwingTiming::ArrivalTime(d, 0, 0.16f), 0);
  d.ballVelocity = Vector3(0, -1, 0);
  EXPECT_LT(SwingTiming::ArrivalTime(d, 0, 0.16f), 0);
  d.ballVelocity = Vector3(0, 0, -10);
  d.ballForce = Vector3(0, 0, 0.16f * 5);  // slowed too hard to get there
  EXPECT_LT(SwingTiming::ArrivalTime(d, 0, 0.16f), 0);
}

// Each shipped delivery, bowled for real: it pitches and comes up again before the bat, crosses
// the bat's plane when its sweet spot says, and the window of its best shot is centred there.
TEST_F(SwingTimingTest, ShippedDeliveriesReachTheBatAtTheirSweetSpot) {
  const auto& pitches = gm->pitchData->pitches;
  ASSERT_EQ(pitches.size(), 6u);
  GameObject* ball = gm->ball->gameObject();
  std::vector<float> sweets, pitchedAt;
  for (const Pitch& shipped : pitches) {
    Pitch p = shipped;
    float sweet = SwingTiming::SweetSpotOf(p, gm);
    ASSERT_GT(sweet, 0.3f) << p.name;
    sweets.push_back(sweet);
    // The best window is centred on it.
    float bestMid = -1;
    for (const auto& w : p.strikeTimes)
      if (HitData::OutcomeOf(w.hitType) == HitData::Outcome::Six)
        bestMid = 0.5f * (w.time.min + w.time.max);
    EXPECT_NEAR(bestMid, sweet, 0.001f) << p.name;

    ball->SetActive(true);
    p.Execute(ball);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    float crossing = -1, bounceZ = -100, lastVy = -1;
    for (int frame = 0; frame < 120 && crossing < 0; ++frame) {
      float t = Time::time - p.pitchStartTime;
      Vector3 pos = rb->position(), v = rb->velocity();
      if (v.y > 0 && lastVy < 0) bounceZ = pos.z;
      lastVy = v.y;
      Step();
      float z = rb->position().z;
      if (z <= PlaneZ()) crossing = t + (pos.z - PlaneZ()) / -v.z;
    }
    EXPECT_NEAR(crossing, sweet, 0.021f) << p.name;  // a physics step
    EXPECT_GT(bounceZ, PlaneZ()) << p.name;
    pitchedAt.push_back(bounceZ);
  }
  std::sort(sweets.begin(), sweets.end());
  for (size_t i = 1; i < sweets.size(); ++i) EXPECT_GT(sweets[i] - sweets[i - 1], 0.1f) << i;
  auto [shortest, fullest] = std::minmax_element(pitchedAt.begin(), pitchedAt.end());
  EXPECT_GT(*fullest - *shortest, 8.0f);  // from the batter's feet to half-way down
}

// A press before the ball is let go is the delivery's one swing: the batter swings, the cue says
// so, and nothing more swings until the next delivery.
TEST_F(SwingTimingTest, APressBeforeTheReleaseIsTheOneSwingAndSaysTooEarly) {
  AutoplayBot::Settings s;
  s.kind = AutoplayBot::Kind::Never;
  AutoplayBot bot(s);
  ASSERT_TRUE(StepUntil([&] { return !gm->Swung() && !gm->BowlIsOver(); }));
  ASSERT_FALSE(SwingTiming::InFlight());
  gm->SwingRight();
  EXPECT_EQ(gm->batter->CurrentAnimationName(), gm->swingRightAnimation);
  EXPECT_EQ(SwingTiming::Last().verdict, V::TooEarly);
  Step();
  Text* word = Cue()->word.get();
  ASSERT_NE(word, nullptr);
  EXPECT_TRUE(word->gameObject()->activeInHierarchy());
  EXPECT_EQ(word->text, "Too early");
  ASSERT_TRUE(StepUntil([&] { return SwingTiming::InFlight(); }));
  EXPECT_TRUE(SwingTiming::Pressed());
  StepSeconds(0.2);
  gm->SwingLeft();  // ignored: the delivery had its swing
  EXPECT_NE(gm->batter->CurrentAnimationName(), gm->swingLeftAnimation);
  EXPECT_EQ(SwingTiming::Last().verdict, V::TooEarly);
  EXPECT_FALSE(gm->PitchWasHit());
}

// The ring comes up with the release, closes on the bat by the moment to swing, is gold in that
// moment, and goes with the swing.
TEST_F(SwingTimingTest, RingClosesOnTheMomentToSwing) {
  AutoplayBot::Settings s;
  s.kind = AutoplayBot::Kind::Never;
  AutoplayBot bot(s);
  TimingCue* cue = Cue();
  SpriteRenderer* ring = cue->ring.get();
  ASSERT_NE(ring, nullptr);
  const float base = ring->transform()->localScale.x;
  EXPECT_FALSE(ring->enabled());
  ASSERT_TRUE(StepUntil([&] { return SwingTiming::InFlight(); }));
  Step();
  EXPECT_TRUE(ring->enabled());
  const float opened = ring->transform()->localScale.x;
  EXPECT_GT(opened, base * cue->closedScale * 2);
  const float pressAt =
      SwingTiming::SweetSpot() - SwingTiming::ContactLead(gm, Pitch::StrikeType::Right);
  ASSERT_TRUE(StepUntil([&] { return Time::time - SwingTiming::ReleaseTime() >= pressAt; }));
  EXPECT_LT(ring->transform()->localScale.x, opened);
  EXPECT_NEAR(ring->transform()->localScale.x, base * cue->closedScale, base * 0.2f);
  EXPECT_EQ(ring->color, cue->swingNowColor);
  gm->SwingRight();
  Step();
  EXPECT_FALSE(ring->enabled());
}

// The rhythm bot's contacts come at its delay whatever is bowled; the watching bot's land within
// its reaction's spread of the sweet spot.
class SwingTimingBotTest : public SwingTimingTest {
 protected:
  /// Contacts (seconds after the release) and their offsets from the sweet spot, until `count`.
  void Play(AutoplayBot::Kind kind, size_t count) {
    AutoplayBot::Settings s;
    s.kind = kind;
    s.rhythmDelay = 0.5f;
    s.seed = 3;
    TournamentManager::single->runsRequiredProgression = {1000};  // a whole innings to watch
    AutoplayBot bot(s);
    float judged = SwingTiming::JudgedAt();
    ASSERT_TRUE(StepUntil(
        [&] {
          if (SwingTiming::JudgedAt() != judged) {
            judged = SwingTiming::JudgedAt();
            contacts.push_back(Time::time - SwingTiming::ReleaseTime());
            offsets.push_back(contacts.back() - SwingTiming::SweetSpot());
          }
          return offsets.size() >= count || bot.Done();
        },
        200000));
    ASSERT_EQ(offsets.size(), count);
  }
  std::vector<float> contacts, offsets;
};

TEST_F(SwingTimingBotTest, RhythmBotKeepsItsDelay) {
  Play(AutoplayBot::Kind::Rhythm, 8);
  float lead = SwingTiming::ContactLead(gm, Pitch::StrikeType::Right);
  for (size_t i = 0; i < contacts.size(); ++i) EXPECT_NEAR(contacts[i], 0.5f + lead, 0.02f) << i;
  // Different deliveries came: the same delay is early for one and late for another.
  EXPECT_LT(*std::min_element(offsets.begin(), offsets.end()), -0.1f);
  EXPECT_GT(*std::max_element(offsets.begin(), offsets.end()), 0.1f);
}

TEST_F(SwingTimingBotTest, WatchingBotFollowsTheBall) {
  Play(AutoplayBot::Kind::Watch, 12);
  bool early = false, late = false;
  for (size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_LE(std::fabs(offsets[i]), 0.05f + 0.04f) << i;  // the reactions' spread, and frames
    early |= offsets[i] < -0.005f;
    late |= offsets[i] > 0.005f;
  }
  EXPECT_TRUE(early && late);  // a human's reactions, not a machine's
}

}  // namespace
