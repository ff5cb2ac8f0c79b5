// The ball's launches, the delivery timer and the contact reactions, on objects built in code.
#include <gtest/gtest.h>

#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/game_manager.h"
#include "game/match/pitch.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"

namespace {

class BallTest : public EngineTest {
 protected:
  // Adds no Rigidbody, so that the launch tests show a launch supplying its own. The zone test,
  // which launches nothing, adds one by hand.
  GameObject* MakeBall() {
    GameObject* go = GameObject::Create("Ball");
    go->tag = "Ball";
    go->AddComponent<SphereCollider>()->radius = 0.12f;
    go->AddComponent<Ball>();
    return go;
  }
};

// Launch records in scene data may carry their debug segments, keyed by time.
TEST_F(BallTest, LaunchRecordsReadTheirLineSegments) {
  std::vector<GameObject*> roots;
  std::string error;
  ASSERT_TRUE(SceneFile::BuildFromText(R"({"objects": [{"name": "Pitches", "components": [
    {"type": "PitchData", "pitches": [
      {"name": "Marked", "lineSegments": [
        {"key": 0.25, "value": {"from": [0, 1, 2], "to": [3, 4, 5], "color": [1, 0, 0, 1]}},
        {"key": 0.5, "value": {"from": [1, 1, 1], "to": [2, 2, 2]}}]},
      {"name": "Plain"}]}]},
    {"name": "Hits", "components": [
      {"type": "HitData", "hits": [{"lineSegments": [{"key": 1, "value": {}}]}]}]}]})",
                                       "segments.json", roots, &error))
      << error;
  // The sizes are asserted before the lists are indexed, so a short result ends the test instead
  // of reading past the end.
  ASSERT_EQ(roots.size(), 2u);
  auto* data = roots[0]->GetComponent<PitchData>();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->pitches.size(), 2u);
  const auto& segs = data->pitches[0].lineSegments;
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_FLOAT_EQ(segs[0].key, 0.25f);
  EXPECT_EQ(segs[0].value.from, Vector3(0, 1, 2));
  EXPECT_EQ(segs[0].value.to, Vector3(3, 4, 5));
  EXPECT_EQ(segs[0].value.color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(segs[1].key, 0.5f);
  // The second segment names no colour and must come out opaque white.
  EXPECT_EQ(segs[1].value.color, Color(1, 1, 1, 1));
  EXPECT_TRUE(data->pitches[1].lineSegments.empty());
  auto* hits = roots[1]->GetComponent<HitData>();
  ASSERT_NE(hits, nullptr);
  ASSERT_EQ(hits->hits.size(), 1u);
  // An empty value object still makes a segment, as its fields are all optional.
  EXPECT_EQ(hits->hits[0].lineSegments.size(), 1u);
  for (GameObject* go : roots) Object::DestroyImmediate(go);
}

TEST_F(BallTest, TwoLaunchesInThreeUseTheFixedVelocity) {
  GameObject* ball = MakeBall();
  BallForce f;
  // Differs from the fixed velocity (1, 0, -25), so the loop can tell from the ball's speed alone
  // which of the two a launch took.
  f.ballVelocity = Vector3(0, 2, -10);
  f.ballForce = Vector3(0, -3, 0);
  int fixed = 0;
  const int n = 600;
  for (int i = 0; i < n; ++i) {
    f.ExecuteForceOnly(ball);
    Vector3 v = ball->GetComponent<Rigidbody>()->velocity();
    bool isFixed = v == Vector3(1, 0, -25);
    EXPECT_TRUE(isFixed || v == f.ballVelocity);
    // A launch stores its choice under "out": 1 for the fixed velocity, 0 for the record's own.
    // The default of -1 matches neither, so a missing write fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("out", -1), isFixed ? 1 : 0);
    fixed += isFixed;
  }
  // The margin allows 364 to 436 fixed launches around the expected 400. That is about three
  // standard deviations, as one deviation is roughly 0.019 for 600 draws.
  EXPECT_NEAR(fixed / static_cast<double>(n), 2.0 / 3.0, 0.06);
  EXPECT_EQ(ball->GetComponents<Rigidbody>().size(), 1u);  // added once, then reused
  EXPECT_EQ(ball->GetComponent<ConstantForce>()->force, f.ballForce);
  EXPECT_TRUE(log.Contains("Zorvik - Random Velocity: 0") ||
              log.Contains("Zorvik - Random Velocity: 1"));
}

TEST_F(BallTest, HitStartsFromTheHitPoint) {
  GameObject* ball = MakeBall();
  GameObject* hp = GameObject::Create("HitPoint");
  hp->transform()->SetPosition(Vector3(0.5f, 1, 0.25f));
  hp->AddComponent<HitData>();
  // The ball starts away from the hit point, so the position checked below can come only from the
  // launch moving it.
  ball->transform()->SetPosition(Vector3(3, 3, -30));
  Hit h;
  h.ExecuteForceOnly(ball);
  EXPECT_EQ(ball->transform()->position(), Vector3(0.5f, 1, 0.25f));
}

TEST_F(BallTest, DeliveryTimerClosesThreeSecondsAfterTheReleaseOnce) {
  GameObject* gmObject = GameObject::Create("Match");
  auto* gm = gmObject->AddComponent<GameManager>();
  GameObject* ball = MakeBall();
  Step(1);
  BallForce f;
  f.ballOrigin = Vector3(0, 1, 18);
  float released = Time::time;
  f.Execute(ball);
  EXPECT_EQ(ball->transform()->position(), Vector3(0, 1, 18));
  ball->SetActive(false);  // hidden long before the close: the root's timer runs on
  ASSERT_TRUE(StepUntil([&] { return gm->BowlIsOver(); }));
  // The timer is seen at frame steps, so the close may fall about a frame away from three seconds.
  EXPECT_NEAR(Time::time - released, 3.0f, 1.5f * kDt);
  EXPECT_EQ(gm->currentPitchInOver(), 1);
  // Waits well past another three seconds: a timer that fired again would raise the count to 2.
  StepSeconds(5);
  EXPECT_EQ(gm->currentPitchInOver(), 1);
}

TEST_F(BallTest, HidingZonesHideTheBallOtherCollidersOnlyLog) {
  struct Case {
    const char* tag;
    bool hides;
  } cases[] = {{"HideBall", true}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Clears the zone and ball of the case before, which would otherwise stand in the same places.
    Engine::Reset();
    GameObject* zone = GameObject::Create("Zone");
    zone->tag = c.tag;
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(10, 10, 1);
    // The box is 1 deep, so it spans z from -3.5 to -2.5. At 10 units a second the ball's surface
    // meets it after about 0.24 seconds, well within the 0.6 stepped below.
    zone->transform()->SetPosition(Vector3(0, 1, -3));
    GameObject* ball = MakeBall();
    ball->transform()->SetPosition(Vector3(0, 1, 0));
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball keeps its height of 1 and flies straight into the zone.
    rb->useGravity = false;
    rb->SetVelocity(Vector3(0, 0, -10));
    log.Clear();
    StepSeconds(0.6);
    EXPECT_TRUE(log.Contains(std::string("hit ") + c.tag + " Zone"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(ball->activeSelf(), !c.hides);
  }
}

}  // namespace
