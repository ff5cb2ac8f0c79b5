// Pictures of the field after a hit, drawn off screen: a six, a four, a run and an out each
// move something between two frames, the boundaries show their stamp, and each leaves its mark
// (the camera turned, the ball at the rope, the batters between the wickets, stumps in the air).
#ifdef CRICKET_HAVE_SDL
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "framework/animation/animated_sprite.h"
#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/pitch.h"
#include "game/match/shot_payoff.h"
#include "game/teams/team_data.h"
#include "picture_checks.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace {

using HT = HitData::HitType;

// Pixels that differ by more than a faint shade between two pictures of the same size.
int Changed(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
    n += d > 24;
  }
  return n;
}

float Flat(const Vector3& a, const Vector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

class DesktopPayoffTest : public DesktopMatchTest {
 protected:
  // Every ball is one that any swing at any moment hits as `hit`; the batter swings left as the
  // ball comes, and the steps stop at the contact.
  bool HitAs(HT hit) {
    if (!ClickQuickMatch()) return false;
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    Pitch::StrikeTime w;
    w.time = FloatRange(0, 3);
    w.onInputType = Pitch::StrikeType::Either;
    w.hitType = hit;
    p.strikeTimes = {w};
    gm->pitchData->pitches = {p};
    if (!PlayUntil([&] { return BallInFlight(); })) return false;
    Step(4);
    gm->SwingLeft();
    for (int i = 0; i < 120 && !gm->PitchWasHit() && !Players0Out(); ++i) Step();
    return gm->PitchWasHit();
  }
  bool Players0Out() const { return gm->PlayerTeam() && gm->PlayerTeam()->players[0].isOut; }
  std::string Stamp() const {
    Text* t = gm->uiInfo.scoreThisHit.get();
    return t && t->gameObject()->activeInHierarchy() ? t->text : "";
  }
  Bitmap Capture() { return renderer.Capture(); }
  static void Dump(const Bitmap& img, const std::string& name) {
    if (const char* dir = std::getenv("DESKTOP_DUMP"))
      ImageCodec::SavePng(std::string(dir) + "/" + name + ".png", img);
  }
  // The stamp's own ink on the picture.
  void ExpectStampDrawn(const Bitmap& img, const std::string& stamp) {
    std::vector<TextOnScreen> shown;
    for (const TextOnScreen& t : ActiveCanvasTexts(*gm))
      if (t.text == stamp) shown.push_back(t);
    ASSERT_FALSE(shown.empty()) << "no \"" << stamp << "\" on the screen";
    ExpectTextsDrawn(img, shown);
  }

  OffscreenRenderer renderer{1280, 720};
};

TEST_F(DesktopPayoffTest, SixTurnsTheCameraAfterTheBallIntoTheLeapingCrowdUnderItsStamp) {
  ShotPayoff* payoff = ShotPayoff::single.get();
  ASSERT_NE(payoff, nullptr);
  Quaternion rest = Camera::main()->transform()->rotation();
  float crowd = payoff->crowd->localPosition.y;
  ASSERT_TRUE(HitAs(HT::sixLeftBack));
  EXPECT_EQ(gm->currentRuns(), 6);  // on the board as the ball leaves the bat
  EXPECT_EQ(payoff->playing(), ShotPayoff::Kind::Six);
  Bitmap first = Capture();
  StepSeconds(0.9);
  Bitmap later = Capture();
  Dump(later, "six");
  EXPECT_EQ(Stamp(), "SIX!");
  ExpectStampDrawn(later, "SIX!");
  EXPECT_GT(Changed(first, later), 20000) << "the view did not turn";
  EXPECT_GT(Quaternion::Angle(rest, Camera::main()->transform()->rotation()), 3.0f);
  float highest = crowd;
  for (int i = 0; i < 30; ++i, Step()) highest = std::max(highest, payoff->crowd->localPosition.y);
  EXPECT_GT(highest, crowd + 0.2f) << "the crowd did not leap";
}

// A four along the ground to the rope; a two with the batters running and a fielder after the
// ball; an out with the stumps flying. Each moves between two frames.
TEST_F(DesktopPayoffTest, FourRunAndOutEachMoveTheField) {
  struct Case {
    const char* name;
    HT hit;
    const char* stamp;
    int runs;
  } cases[] = {{"four", HT::fourLeftWall, "FOUR!", 4},
               {"two", HT::twoLeftFielder, "2", 2},
               {"out", HT::outLeft, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step();
    ShotPayoff* payoff = ShotPayoff::single.get();
    ASSERT_NE(payoff, nullptr);
    Vector3 striker = payoff->striker->transform()->position();
    const float farScale = payoff->nonStriker->transform()->localScale.x;
    std::vector<Vector3> fielders;
    for (auto& f : payoff->fielders) fielders.push_back(f->transform()->position());
    ASSERT_TRUE(HitAs(c.hit));
    EXPECT_EQ(gm->currentRuns(), c.runs);
    Bitmap first = Capture();
    // The highest each stump piece flies, and whether the batter hangs his head, meanwhile.
    std::vector<float> highest(payoff->stumpPieces.size(), -1);
    bool reacted = false;
    for (int f = 0; f < 36; ++f) {
      Step();
      reacted |= payoff->striker->CurrentAnimationName() == "Out";
      for (size_t i = 0; i < highest.size(); ++i)
        if (payoff->stumpPieces[i]->gameObject()->activeInHierarchy())
          highest[i] = std::max(highest[i], payoff->stumpPieces[i]->transform()->position().y);
    }
    Bitmap later = Capture();
    Dump(later, c.name);
    EXPECT_GT(Changed(first, later), 1500) << "nothing moved";
    if (*c.stamp) {
      EXPECT_EQ(Stamp(), c.stamp);
      ExpectStampDrawn(later, c.stamp);
    }
    if (c.hit == HT::fourLeftWall) {
      StepSeconds(2.2);
      Transform* ball = payoff->ball->transform();
      EXPECT_GT(Flat(ball->position(), payoff->fieldCentre), payoff->ropeRadius - 1.5f);
      EXPECT_LT(Flat(ball->position(), payoff->fieldCentre), payoff->ropeRadius + 3);
    } else if (c.hit == HT::twoLeftFielder) {
      EXPECT_GT(Flat(payoff->striker->transform()->position(), striker), 3) << "no run";
      EXPECT_EQ(payoff->striker->CurrentAnimationName(), "Run");
      float ran = 0;
      for (size_t i = 0; i < fielders.size(); ++i)
        ran = std::max(ran, Flat(payoff->fielders[i]->transform()->position(), fielders[i]));
      EXPECT_GT(ran, 2) << "no fielder chased";
      // At the far end after the first run, the striker stands as large as the other batter did
      // there; the batters complete both runs and are back where they started.
      ASSERT_TRUE(PlayUntil([&] { return payoff->runsRun() >= 1; }, 400));
      EXPECT_NEAR(payoff->striker->transform()->localScale.x, farScale, 0.02f);
      EXPECT_GT(payoff->nonStriker->transform()->localScale.x, farScale + 0.1f);
      StepSeconds(2.5);
      EXPECT_EQ(payoff->runsRun(), 2);
      EXPECT_LT(Flat(payoff->striker->transform()->position(), striker), 0.1f);
    } else {
      EXPECT_TRUE(Players0Out());
      EXPECT_TRUE(reacted);
      int flying = 0;
      for (float h : highest) flying += h > 1.0f;
      EXPECT_GE(flying, 2) << "the stumps did not fly";
      // The next ball finds the field set again.
      ASSERT_TRUE(PlayUntil([&] { return gm->BallsThrown() == 2 && BallInFlight(); }));
      EXPECT_EQ(payoff->playing(), ShotPayoff::Kind::None);
      for (auto& p : payoff->stumpPieces) EXPECT_FALSE(p->gameObject()->activeSelf());
      EXPECT_TRUE(gm->uiInfo.wicketImage->sprite.get() == gm->uiInfo.wicketNormal.get());
    }
  }
}

}  // namespace
#endif
