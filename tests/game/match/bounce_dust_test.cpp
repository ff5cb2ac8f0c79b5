// Dust where the ball lands: made through PoolMaster from the game's own template, gone after
// the template's lifetime, and reused when pooling is on.
#include "game/match/bounce_dust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "game/match/autoplay_bot.h"
#include "game/match/ball.h"
#include "game/match/match_scene_fixture.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/scene/resources.h"

namespace {

// Drops balls onto floors, in a bare scene and in the match scene, and checks when a puff of dust
// appears, where it appears and how it goes away. The tests look for dust through one filter:
// active root objects with the clone's name that are not being destroyed. A puff therefore stops
// counting whether it was destroyed or only switched off for reuse. The bare-scene tests build
// their own floor and ball, while the scene tests use the match's ball and, in the last one, let a
// bot play up to the first delivery.
std::vector<GameObject*> Puffs() {
  std::vector<GameObject*> out;
  for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (go->name == "Dust(Clone)" && !go->IsDestroying() && go->activeSelf()) out.push_back(go);
  return out;
}

class BounceDustTest : public EngineTest {
 protected:
  /// A ball falling from `height` at `speed` m/s onto a floor tagged `floorTag`.
  GameObject* Drop(const std::string& floorTag, float speed, float height = 1) {
    GameObject* floor = GameObject::Create("Floor");
    floor->tag = floorTag;
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height the landing
    // checks expect.
    floor->transform()->SetPosition({0, -0.5f, 0});
    GameObject* ball = GameObject::Create("Ball");
    // From height 1 the ball, of radius 0.12, has 0.88 to fall. At 6 m/s that takes under 0.15 s,
    // well inside the 0.3 s the tests wait. From 0.13 the gap is only 0.01.
    ball->transform()->SetPosition({2, height, 3});
    ball->AddComponent<SphereCollider>()->radius = 0.12f;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    rb->SetVelocity({0, -speed, 0});
    auto* dust = ball->AddComponent<BounceDust>();
    dust->dust = Resources::Load<Pooler>("templates/dust.prefab");
    return ball;
  }
};

TEST_F(BounceDustTest, OnlyAHardLandingOnTheGroundRaisesDust) {
  struct Case {
    const char* name;
    const char* floorTag;
    float speed;
    float height;
    bool dust;
  };
  const Case cases[] = {{"hard on the ground", "Ground", 6, 1, true},
                        {"hard on something else", "Untagged", 6, 1, false},
                        {"a touch down", "Ground", 0.5f, 0.13f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drop(k.floorTag, k.speed, k.height);
    StepSeconds(0.3);
    // Has to be an ASSERT: the lines below index the first puff, which must exist.
    ASSERT_EQ(Puffs().size(), k.dust ? 1u : 0u);
    if (k.dust) {
      Vector3 at = Puffs()[0]->transform()->position();
      EXPECT_NEAR(at.x, 2, 0.05);
      // The dust belongs at the contact, not at the ball's centre, which is 0.12 higher on landing
      // and would miss this tolerance.
      EXPECT_NEAR(at.y, 0, 0.05);
      EXPECT_NEAR(at.z, 3, 0.05);
    }
    // Clears the floor, ball and puff, so that the next case does not count this one's dust.
    Engine::Reset();
  }
}

TEST_F(BounceDustTest, ABallComingToRestRaisesNoMoreDust) {
  Drop("Ground", 6);
  // The first landing's puff is gone after its lifetime; the little hops after it make none.
  StepSeconds(0.3);
  ASSERT_EQ(Puffs().size(), 1u);
  GameObject* puff = Puffs()[0];
  auto* sprite = puff->GetComponent<SpriteRenderer>();
  // Taken while the puff is young, to compare with the same puff six frames later, when it must be
  // fainter and larger.
  float alpha = sprite->color.a;
  float scale = puff->transform()->localScale.x;
  Step(6);
  EXPECT_LT(sprite->color.a, alpha);
  EXPECT_GT(puff->transform()->localScale.x, scale);
  StepSeconds(5);
  EXPECT_TRUE(Puffs().empty());
}

TEST_F(BounceDustTest, WithPoolingOnThePuffIsReusedAndStartsOverFaint) {
  // Set before the first puff is requested, so that its end switches it off instead of destroying
  // it, and the pointers below stay usable.
  PoolMaster::poolingActive = true;
  Pooler* tpl = Resources::Load<Pooler>("templates/dust.prefab");
  ASSERT_NE(tpl, nullptr);
  Pooler* first = PoolMaster::GetOne(tpl, {}, Quaternion::identity());
  auto* sprite = first->GetComponent<SpriteRenderer>();
  // The starting look is read before any frame has aged the puff. The reused one must match it,
  // not the faded, grown state it ended in.
  const float fresh = sprite->color.a;
  const float startScale = first->transform()->localScale.x;
  StepSeconds(2);
  ASSERT_FALSE(first->gameObject()->activeSelf());  // back in the pool after its lifetime
  Pooler* again = PoolMaster::GetOne(tpl, {1, 0, 1}, Quaternion::identity());
  EXPECT_EQ(again, first);
  EXPECT_FLOAT_EQ(sprite->color.a, fresh);
  EXPECT_FLOAT_EQ(again->transform()->localScale.x, startScale);
}

class BounceDustSceneTest : public MatchSceneTest {};

TEST_F(BounceDustSceneTest, TheMatchBallRaisesDustWhereItLands) {
  GameObject* ball = gm->ball->gameObject();
  ASSERT_NE(ball->GetComponent<BounceDust>(), nullptr);
  ball->SetActive(true);
  ball->transform()->SetPosition({0, 1.2f, 12});
  // Falling from 1.2 at 4 m/s or more, the ball lands within 0.3 s. At 10 m/s towards lower z it
  // has covered at most about 3 units by then, so the dust must lie short of z = 12.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, -4, -10});
  ASSERT_TRUE(StepUntil([] { return !Puffs().empty(); }, 60));
  GameObject* puff = Puffs()[0];
  EXPECT_NEAR(puff->transform()->position().y, 0, 0.05);
  EXPECT_LT(puff->transform()->position().z, 12);
  // Facing the camera as the ball does.
  EXPECT_NEAR(Quaternion::Angle(puff->transform()->rotation(), ball->transform()->rotation()), 0,
              1e-3);
  // The Ref turns false once its object is destroyed, where a plain pointer would be left
  // dangling.
  Ref<GameObject> gone(puff);
  StepSeconds(1);
  EXPECT_FALSE(gone);
}

TEST_F(BounceDustSceneTest, ADeliveryRaisesDustWhereItPitches) {
  AutoplayBot::Settings s;
  s.kind = AutoplayBot::Kind::Never;
  s.seed = 7;
  AutoplayBot bot(s);
  ASSERT_TRUE(StepUntil([] { return !Puffs().empty(); }, 3000));
  // Still the first ball, so the puff comes from that delivery and not a later one.
  EXPECT_EQ(gm->BallsThrown(), 1);
  Vector3 at = Puffs()[0]->transform()->position();
  EXPECT_NEAR(at.y, 0, 0.05);
  // On the pitch, between the bowler's end and the batter's.
  EXPECT_GT(at.z, 0);
  EXPECT_LT(at.z, 18);
}

}  // namespace
