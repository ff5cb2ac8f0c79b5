/*
 * Plays small scenes through fixed physics steps and checks which contact and trigger messages
 * each side is sent. A test builds its objects, adds a ContactLog to those it wants to watch, lets
 * Fixed advance the world and compares the log's text, counts and last collision with what should
 * have happened. A log must be in place before the steps it is to record. In the expected text a
 * star after a stay stands for a run of them, and a bare stay for exactly one. The speeds and
 * distances used put a fixed step at 0.02 s.
 */
#include "physics_fixture.h"

namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, CollisionEnterOnceThenStayThenExit) {
  GameObject* ground = Ground();
  GameObject* ball = Ball("Ball", {0, 1, 0}, 0.5f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* groundLog = ground->AddComponent<ContactLog>();
  // The ball's lowest point starts 0.5 m up and needs roughly a third of a second to land, so most
  // of these 1.2 s are spent in contact and yield the run of stays.
  Fixed(60);
  EXPECT_EQ(ballLog->Summary(), "CollisionEnter:Ground CollisionStay:Ground*");
  EXPECT_EQ(groundLog->Summary(), "CollisionEnter:Ball CollisionStay:Ball*");

  // What the ball was told about the ground on contact.
  const Collision& c = ballLog->lastCollision;
  EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(c.gameObject, ground);
  // The ground has a collider but no Rigidbody, so there is no body to report.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.02f);
  EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
  // Valid indices stop one below the count, so the count itself is the first bad one.
  EXPECT_THROW(c.GetContact(c.contactCount()), IndexError);
  // The ground hears about the ball's body; the normal points the other way.
  EXPECT_EQ(groundLog->lastCollision.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(groundLog->lastCollision.GetContact(0).normal.y, -1, 1e-3f);

  // The jump lifts the ball 4.5 m clear of the ground. Two steps are enough for the exit and far
  // too few for it to fall back and enter again.
  ball->transform()->SetPosition({0, 5, 0});
  Fixed(2);
  EXPECT_EQ(ballLog->Summary(), "CollisionEnter:Ground CollisionStay:Ground* CollisionExit:Ground");
  EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsContacts, AWorldMadeForAFewObjectsReportsEveryContactOfManyMore) {
  // The world's pools are sized to the two objects there when it is made; a hundred balls
  // landing later need more pairs than they hold.
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  Ball("First", {0, 5, 0}, 0.5f);
  // This step has to come before the loop, since it makes the world while only the ground and
  // First exist.
  Fixed();
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 100; ++i) {
    // The balls form a 10 by 10 grid with 10 m between neighbours, so the ground is the only thing
    // each can touch. For example i = 37 lands at x = -45 + 70 = 25 and z = -45 + 30 = -15. A
    // start height of 0.6 leaves a gap of 0.1 m to fall.
    GameObject* ball = Ball("Ball" + std::to_string(i),
                            {-45.0f + (i % 10) * 10, 0.6f, -45.0f + (i / 10) * 10}, 0.5f);
    logs.push_back(ball->AddComponent<ContactLog>());
  }
  auto* groundLog = ground->AddComponent<ContactLog>();
  Fixed(30);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(logs[i]->Summary(), "CollisionEnter:Ground CollisionStay:Ground*");
    EXPECT_NEAR(logs[i]->lastCollision.GetContact(0).point.y, 0, 0.02f);
    EXPECT_EQ(groundLog->Count("CollisionEnter:Ball" + std::to_string(i)), 1);
  }
}

TEST_F(PhysicsContacts, ImpactReportsRelativeVelocityBeforeTheBounce) {
  Ground();
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
  auto* log = ball->AddComponent<ContactLog>();
  Fixed(3);
  ASSERT_EQ(log->Count("CollisionEnter:Ground"), 1);
  // Gravity adds about 0.2 m/s a step to the initial 5, so the ball arrives at about -5.2 and 0 -
  // (-5.2) is positive. The tolerance leaves room for one step more or less, but not for a
  // velocity taken after the bounce.
  EXPECT_NEAR(log->enterCollision.relativeVelocity.y, 5.2f, 0.3f);  // ground minus ball
}

TEST_F(PhysicsContacts, FastBallMeetsAThinWallInsteadOfPassingIt) {
  Physics::gravity = Vector3();
  GameObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 0.05f});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 0, 3}, 0.12f);
  // Looking only at the ends of steps would miss this hit. The centre would go 3, 2.2, 1.4, 0.6,
  // -0.2, while the ball touches the wall only within 0.12 + 0.025 = 0.145 of z = 0.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, -40});  // 0.8 m a step
  Fixed(10);
  EXPECT_EQ(wallLog->Count("CollisionEnter:Ball"), 1);
  EXPECT_GT(ball->transform()->position().z, 0);
}

TEST_F(PhysicsContacts, TriggerEnterStayExitWithAMovingBody) {
  Physics::gravity = Vector3();
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->GetComponent<Collider>()->isTrigger = true;
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {-3, 0, 0}, 0.25f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({5, 0, 0});
  auto* ballLog = ball->AddComponent<ContactLog>();
  Fixed(60);  // 0.1 m a step from x = -3: inside from about x = -1.25 to 1.25
  EXPECT_EQ(zoneLog->Summary(), "TriggerEnter:Ball TriggerStay:Ball* TriggerExit:Ball");
  EXPECT_EQ(ballLog->Summary(), "TriggerEnter:Zone TriggerStay:Zone* TriggerExit:Zone");
  // Each step with an overlap sends one message, the first being the enter. 2.5 m at 0.1 m a step
  // is about 25 steps, and the bounds allow for where the steps happen to fall.
  int stays = zoneLog->Count("TriggerStay:Ball");
  EXPECT_GE(stays, 21);  // about 2.5 m inside at 0.1 m a step
  EXPECT_LE(stays, 26);
  EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);  // a trigger does not block
}

// The body has no collider and the foot has no Rigidbody, so one contact has to reach two objects:
// the one with the shape and the one with the body.
TEST_F(PhysicsContacts, ChildColliderReportsToItsOwnAndTheBodysObject) {
  GameObject* ground = Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetPosition({0, 2, 0});
  body->AddComponent<Rigidbody>();
  auto* bodyLog = body->AddComponent<ContactLog>();
  GameObject* foot = GameObject::Create("Foot");
  foot->transform()->SetParent(body->transform(), false);
  // The foot's centre hangs 1 m below the body and its radius is 0.25, which is why the body comes
  // to rest at y = 1.25.
  foot->transform()->localPosition = {0, -1, 0};
  foot->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* footLog = foot->AddComponent<ContactLog>();
  auto* groundLog = ground->AddComponent<ContactLog>();
  Fixed(80);
  EXPECT_EQ(footLog->Count("CollisionEnter:Ground"), 1);
  EXPECT_EQ(bodyLog->Count("CollisionEnter:Ground"), 1);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Foot"), 1);
  EXPECT_EQ(groundLog->lastCollision.collider, foot->GetComponent<Collider>());
  EXPECT_EQ(groundLog->lastCollision.gameObject, body);  // the other side is the body's object
  EXPECT_NEAR(body->transform()->position().y, 1.25f, 0.02f);  // the foot rests on the ground
}

TEST_F(PhysicsContacts, DestroyingAColliderInContactSendsOneExit) {
  // The flags pick what is destroyed, a collider or its whole object, and on which side. The log
  // on the other side has to see one exit in all four cases.
  struct Case {
    bool destroyObject;
    bool destroyBall;  // else the ground goes
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}, Case{false, true}}) {
    Engine::Reset();
    GameObject* ground = Ground();
    // With its centre one radius above the ground the ball starts out touching, so five steps
    // suffice for the enter.
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Fixed(5);
    ASSERT_EQ(ballLog->Count("CollisionEnter:Ground"), 1);
    GameObject* victim = c.destroyBall ? ball : ground;
    // The pointer is taken before the destruction and afterwards only compared, never followed.
    Collider* gone = victim->GetComponent<Collider>();
    ContactLog* survivor = c.destroyBall ? groundLog : ballLog;
    Object::Destroy(c.destroyObject ? static_cast<Object*>(victim) : gone);
    Fixed(1);
    SCOPED_TRACE(std::string(c.destroyBall ? "ball" : "ground") +
                 (c.destroyObject ? " object" : " collider"));
    EXPECT_EQ(survivor->Count(c.destroyBall ? "CollisionExit:Ball" : "CollisionExit:Ground"), 1);
    EXPECT_EQ(survivor->lastOther, gone);  // still alive while the exit is delivered
    size_t n = survivor->events.size();
    // Further steps must add neither a second exit nor a stay for the dead pair. They also give
    // the ball time to drop well below 0.2 once the ground is gone.
    Fixed(20);
    EXPECT_EQ(survivor->events.size(), n);
    if (!c.destroyBall) {
      EXPECT_LT(ball->transform()->position().y, 0.2f);  // nothing holds it up
    }
  }
}

TEST_F(PhysicsContacts, DisablingATriggerSendsExitAndEnablingEntersAgain) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  auto* trigger = zone->GetComponent<Collider>();
  trigger->isTrigger = true;
  GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball->GetComponent<Rigidbody>()->useGravity = false;
  auto* log = ball->AddComponent<ContactLog>();
  Fixed(3);
  trigger->SetEnabled(false);
  // No step runs between disabling and this check, so the exit has to be sent by SetEnabled
  // itself.
  EXPECT_EQ(log->Summary(), "TriggerEnter:Zone TriggerStay:Zone* TriggerExit:Zone");
  // Steps with the trigger off must add nothing, which the full summary below would show.
  Fixed(3);
  trigger->SetEnabled(true);
  Fixed(2);
  EXPECT_EQ(
      log->Summary(),
      "TriggerEnter:Zone TriggerStay:Zone* TriggerExit:Zone TriggerEnter:Zone TriggerStay:Zone");
}

// Like the game's ball: a contact callback that deactivates its own object.
class HideOnHit : public Behaviour {
 public:
  void OnCollisionEnter(const Collision&) override { gameObject()->SetActive(false); }
};

TEST_F(PhysicsContacts, DeactivatingInsideEnterEndsThePairCleanly) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
  ball->AddComponent<HideOnHit>();
  Fixed(10);
  EXPECT_FALSE(ball->activeSelf());
  // The ground gets its own enter (both sides are told) and the exit once the ball is gone.
  EXPECT_EQ(groundLog->Summary(), "CollisionEnter:Ball CollisionExit:Ball");
  // The ball is still at the ground and still carries HideOnHit, so it enters once more and hides
  // again.
  ball->SetActive(true);
  Fixed(3);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Ball"), 2);
}

TEST_F(PhysicsContacts, StaticAndKinematicPairsReportNoCollisions) {
  GameObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
  // The boxes overlap from x = -0.5 to 1, so the silence comes from the kind of pair and not from
  // a lack of contact.
  GameObject* b = Box("B", {0.5f, 0, 0}, {2, 2, 2});
  b->AddComponent<Rigidbody>()->isKinematic = true;
  auto* logA = a->AddComponent<ContactLog>();
  Fixed(5);
  EXPECT_TRUE(logA->events.empty());
  b->GetComponent<Collider>()->isTrigger = true;  // a kinematic trigger does report
  Fixed(2);
  EXPECT_EQ(logA->Summary(), "TriggerEnter:B TriggerStay:B");
}

}  // namespace
