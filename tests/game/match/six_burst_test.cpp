// The burst on a six: made through PoolMaster from the game's own template, sparks gone before
// the copy goes back, and only a six makes one.
#include "game/match/six_burst.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/game_manager.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/scene/resources.h"

namespace {

// Counts only live copies at the root of the active scene. A copy waiting in the pool is inactive
// and one being destroyed is skipped, so the same count serves with pooling on or off.
std::vector<GameObject*> Bursts() {
  std::vector<GameObject*> out;
  for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name == "SixBurst(Clone)" && !go->IsDestroying() && go->activeSelf()) out.push_back(go);
  return out;
}

class SixBurstTest : public EngineTest {
 protected:
  GameObject* Ball() {
    GameObject* ball = GameObject::Create("Ball");
    // Away from the origin on each axis, so a burst left at a default position would fail the
    // checks.
    ball->transform()->SetPosition({-0.5f, 1, 0.4f});
    ball->AddComponent<SixBurst>()->burst = Resources::Load<Pooler>("templates/six_burst.prefab");
    return ball;
  }
};

TEST_F(SixBurstTest, ASixSpraysSparksThatAreGoneBeforeTheCopyGoesBack) {
  for (bool pooling : {false, true}) {
    SCOPED_TRACE(pooling ? "pooling on" : "pooling off");
    PoolMaster::poolingActive = pooling;
    GameObject* ball = Ball();
    ball->SendMessage("HitForSix");
    ASSERT_EQ(Bursts().size(), 1u);
    GameObject* burst = Bursts()[0];
    Vector3 at = burst->transform()->position();
    EXPECT_NEAR(at.x, -0.5f, 1e-4);
    EXPECT_NEAR(at.y, 1, 1e-4);
    EXPECT_NEAR(at.z, 0.4f, 1e-4);
    auto* ps = burst->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    Step(6);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 10);
    // Every spark has died by the time the copy is got rid of: none is cut off mid-air.
    Ref<GameObject> copy(burst);
    // The two ways of getting rid of a copy both end the wait: with pooling it is switched off,
    // without it the copy is destroyed and the Ref reads empty.
    ASSERT_TRUE(
        StepUntil([&] { return !copy || !copy->activeSelf() || copy->IsDestroying(); }, 600));
    // ps is a plain pointer into the copy, so it may be read only while the copy exists.
    if (copy) {
      EXPECT_EQ(ps->particleCount(), 0);
    }
    if (pooling) {
      // The next six reuses the copy, spraying afresh.
      ASSERT_TRUE(copy);
      ball->SendMessage("HitForSix");
      ASSERT_EQ(Bursts().size(), 1u);
      // The same object, not merely another burst. Its count was zero just before, so the sparks
      // counted below are new ones.
      EXPECT_EQ(Bursts()[0], copy.get());
      Step(6);
      EXPECT_GT(ps->particleCount(), 10);
    } else {
      EXPECT_FALSE(copy);
    }
    Engine::Reset();
  }
  PoolMaster::poolingActive = false;
}

class SixBurstSceneTest : public MatchSceneTest {};

TEST_F(SixBurstSceneTest, OnlyASixOffTheBatBursts) {
  using HT = HitData::HitType;
  struct Case {
    const char* name;
    HT hit;
    bool burst;
  };
  const Case cases[] = {{"six", HT::sixLeftFront, true}, {"four", HT::fourLeftWall, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case loads the scene afresh, so gm has to be fetched again before anything is set on
    // it.
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    ASSERT_NE(gm->ball->gameObject()->GetComponent<SixBurst>(), nullptr);
    Pitch p;
    p.name = "Test";
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    Pitch::StrikeTime w;
    // At 25 units a second the ball covers the 18 units to z = 0 in 0.72 s, which falls inside
    // this window.
    w.time = FloatRange(0.5f, 0.8f);
    w.onInputType = Pitch::StrikeType::Either;
    w.hitType = k.hit;
    p.strikeTimes = {w};
    gm->pitchData->pitches = {p};
    AutoplayBot::Settings s;
    s.kind = AutoplayBot::Kind::Perfect;
    s.seed = 7;
    AutoplayBot bot(s);
    // Waiting for the hit gives the four its meaning: no burst is expected although the bat did
    // meet the ball.
    ASSERT_TRUE(StepUntil([&] { return gm->PitchWasHit(); }, 5000));
    Step(2);
    ASSERT_EQ(Bursts().size(), k.burst ? 1u : 0u);
    if (k.burst) {
      // Off the bat, near the batter's end.
      EXPECT_LT(Bursts()[0]->transform()->position().z, 4);
    }
  }
}

}  // namespace
