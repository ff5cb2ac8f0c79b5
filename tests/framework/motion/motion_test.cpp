// Motion behaviours on the headless fixture at a fixed 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/edit_pass.h"
#include "framework/motion/constant_motion.h"
#include "framework/motion/constant_rotate.h"
#include "framework/motion/move_towards.h"
#include "framework/motion/nav_mesh_agent_events.h"
#include "framework/motion/pendulate.h"
#include "framework/motion/wheel.h"
#include "platform/core/math_expect.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/debug_draw.h"

namespace {

// Runs motion components for a known time and compares the outcome with a closed formula or a
// hand-worked figure. Step advances whole frames and Fixed advances physics steps, chosen by which
// clock the component under test follows. Where a component needs an existing body, the test
// switches that object off, adds and fills in the component and switches it on again, just as Make
// does for a new object. The navigation tests record an agent's events in a shared list and turn
// them into one string, so both the order within a frame and the frame itself are checked.
constexpr float kPi = 3.14159265f;

class MotionTest : public PhysicsTest {
 protected:
  // Adds T to an inactive object, lets `set` fill the scene settings, then activates it, as a
  // scene load does (settings are in place before Awake).
  template <class T, class F>
  T* Make(const std::string& name, F set, Vector3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    // The position is set before activation, so a component that notes its starting place then
    // sees `at` and not the origin.
    go->transform()->SetPosition(at);
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    set(c);
    go->SetActive(true);
    return c;
  }
};

// The flags decide which space the motion is read in. The parent's +x, turned 90 degrees about y,
// points along world -z, so the local position case goes from (0, 0, 10) to (0, 0, 9). In the
// local direction case the object's own +z points along world +x.
TEST_F(MotionTest, ConstantMotionMovesByItsRule) {
  struct Case {
    const char* name;
    Vector3 motion;
    bool local, localDir, force;
    Vector3 after1s;  // world position after one second
  };
  // The parent of the local cases sits at (0, 0, 10), turned 90 degrees about y.
  const Case cases[] = {
      {"world velocity", {1, 2, 0}, false, false, false, {1, 2, 0}},
      {"local position", {1, 0, 0}, true, false, false, {0, 0, 9}},
      {"local direction", {0, 0, 1}, false, true, false, {1, 0, 0}},
      // 10 t^2 / 2 down, plus the first-order error of summing whole frames.
      {"force", {0, -10, 0}, false, false, true, {0, -5 * (1 + 1 / 60.0f), 0}},
  };
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({0, 0, 10});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  std::vector<ConstantMotion*> made;
  for (const Case& c : cases) {
    made.push_back(Make<ConstantMotion>(c.name, [&](ConstantMotion* m) {
      m->motion = c.motion;
      m->affectLocalPosition = c.local;
      m->applyLocalDirection = c.localDir;
      m->actAsForce = c.force;
    }));
    // Passing false keeps the local pose, so the object moves to the parent's place at (0, 0, 10).
    // The expected position counts from there.
    if (c.local) {
      made.back()->transform()->SetParent(parent->transform(), false);
    }
    if (c.localDir) made.back()->transform()->localRotation = Quaternion::Euler(0, 90, 0);
  }
  // In the force case the speed after frame n is 10n / 60, and each frame moves by that speed /
  // 60. Over 60 frames this sums to 10 / 3600 * 1830, about 5.083, which is 5 * (1 + 1/60).
  Step(60);
  for (size_t i = 0; i < made.size(); ++i)
    ExpectNear(made[i]->transform()->position(), cases[i].after1s, 1e-3f, cases[i].name);
  // Index 3 is the force row of the table. After one second the accumulated force equals the
  // acceleration, so moving that row would break this line.
  EXPECT_NEAR(made[3]->totalForce().y, -10, 1e-3f);
}

TEST_F(MotionTest, ConstantMotionAsVelocityDrivesOnlyTheBodies) {
  auto* bare = Make<ConstantMotion>("Bare", [](ConstantMotion* m) {
    m->motion = {5, 0, 0};
    m->actAsVelocity = true;
  });
  GameObject* go = Ball("Body", {0, 0, 0}, 0.5f);
  go->GetComponent<Rigidbody>()->useGravity = false;
  go->SetActive(false);
  auto* driven = go->AddComponent<ConstantMotion>();
  driven->motion = {6, 0, 0};
  driven->actAsVelocity = true;
  driven->velocityCatchUpRate = 30;  // half the gap each frame at 60 frames a second
  go->SetActive(true);
  // The gap to the wanted 6 is halved each frame: from 0 to 3 here, then by half of the remaining
  // 3 to 4.5.
  Step(1, kDt);
  EXPECT_EQ(bare->transform()->position().x, 0) << "no body: nothing moves";
  EXPECT_NEAR(go->GetComponent<Rigidbody>()->velocity().x, 3, 1e-3f);
  Step(1, kDt);
  EXPECT_NEAR(go->GetComponent<Rigidbody>()->velocity().x, 4.5f, 1e-3f);
}

TEST_F(MotionTest, ConstantRotateTurnsAtItsRateAndReversesExactly) {
  auto* r = Make<ConstantRotate>("Spinner", [](ConstantRotate* c) { c->rotation = {0, 90, 0}; });
  Step(1);
  // realRotation is the rate actually used, which can differ from the rotation setting once a
  // variation is given. With none it must match to the last bit.
  EXPECT_EQ(r->realRotation(), Vector3(0, 90, 0)) << "no variation: exactly the rate";
  Step(59);
  ExpectSameRotation(r->transform()->rotation(), Quaternion::Euler(0, 90, 0), 1e-3f);
  // Reversing negates the rate in use, so two reversals give back the first value without
  // rounding.
  r->ReverseRotation();
  EXPECT_EQ(r->realRotation(), Vector3(0, -90, 0));
  r->ReverseRotation();
  EXPECT_EQ(r->realRotation(), Vector3(0, 90, 0));
  // A new rate replaces the old one but keeps the angle already reached: the 90 degrees about y
  // stay, and 45 about world z are added on top. In the product below the right-hand factor is
  // applied first.
  r->SetRotation({0, 0, 45});
  Step(60);
  ExpectSameRotation(r->transform()->rotation(),
                     Quaternion::Euler(0, 0, 45) * Quaternion::Euler(0, 90, 0), 1e-3f,
                     "world z after world y");

  auto* v = Make<ConstantRotate>("Varied", [](ConstantRotate* c) {
    c->rotation = {10, 10, 10};
    c->variation = {5, 0, 5};
  });
  Step(1);
  // The variation is a spread on both sides of the rate, per axis: 10 with 5 may land anywhere
  // from 5 to 15, while y with 0 stays exactly 10.
  EXPECT_GE(v->realRotation().x, 5);
  EXPECT_LE(v->realRotation().x, 15);
  EXPECT_EQ(v->realRotation().y, 10);
}

TEST_F(MotionTest, ConstantRotateWithABodyTurnsByTorque) {
  GameObject* go = Ball("Body", {0, 0, 0}, 0.5f);
  go->GetComponent<Rigidbody>()->useGravity = false;
  go->AddComponent<ConstantRotate>()->rotation = {0, 90, 0};
  Fixed(5);
  // Just the direction is checked, because the speed a torque produces depends on the body's
  // inertia.
  EXPECT_GT(go->GetComponent<Rigidbody>()->angularVelocity().y, 0);
  // A kinematic body does not respond to torque, so from here the turning has to be done another
  // way.
  go->GetComponent<Rigidbody>()->isKinematic = true;
  Quaternion before = go->transform()->rotation();
  Fixed(1);
  EXPECT_FALSE(go->transform()->rotation() == before) << "kinematic: the transform turns";
}

TEST_F(MotionTest, ConstantScaleGrowsAtItsSpeed) {
  auto* s = Make<ConstantScale>("Grow", [](ConstantScale* c) { c->speed = {1, -0.5f, 0}; });
  Step(30);
  // Half a second adds 0.5 to x and takes 0.25 from y. An axis with speed 0 keeps its scale of 1.
  ExpectNear(s->transform()->localScale, {1.5f, 0.75f, 1}, 1e-4f);
}

TEST_F(MotionTest, PendulatePhaseFollowsTheSineOfGameTime) {
  // A quarter cycle ahead on x: at its full range when t = 0.
  auto* p = Make<Pendulate>("Swing", [](Pendulate* c) {
    c->range = {30, 20, 0};
    c->speed = {1, 2, 0};
    c->timeOffset = {0.25f, 0, 0};
    c->local = true;
  });
  // The setting is given in cycles: 0.25 of a full turn of 2 pi is pi / 2. The conversion has
  // already happened when Make returns, before any frame.
  EXPECT_NEAR(p->timeOffset.x, kPi / 2, 1e-6f) << "cycles become radians on creation";
  // The counts add up, so the swing is sampled after 1, 31, 76 and 166 frames.
  for (int frames : {1, 30, 45, 90}) {
    Step(frames);
    float t = Time::time;
    // Speed multiplies the time and the offset is added afterwards, so y runs at twice the pace of
    // x. Reading Time::time after the step gives the same clock value the component used.
    Quaternion want = Quaternion::Euler(30 * std::sin(t + kPi / 2), 20 * std::sin(2 * t), 0);
    ExpectSameRotation(p->transform()->localRotation, want, 1e-4f, "t=" + std::to_string(t));
  }
  GameObject* go = Ball("Body", {0, 0, 0}, 0.5f);
  go->SetActive(false);
  auto* rbSwing = go->AddComponent<Pendulate>();
  rbSwing->range = {0, 0, 40};
  rbSwing->speed = {0, 0, 1};
  rbSwing->useRigidbody = true;
  // Kinematic, so the simulation does not alter the rotation that the component gives the body.
  go->GetComponent<Rigidbody>()->isKinematic = true;
  go->SetActive(true);
  Step(1);
  ExpectSameRotation(go->GetComponent<Rigidbody>()->rotation(),
                     Quaternion::Euler(0, 0, 40 * std::sin(Time::time)), 1e-4f, "body");
  // The error is expected without a single step: the lack of a body is noticed during creation,
  // and the message names the object.
  Make<Pendulate>("NoBody", [](Pendulate* c) { c->useRigidbody = true; });
  EXPECT_TRUE(log.Contains("'NoBody'", LogLevel::Error));
}

TEST_F(MotionTest, SinwaveRigidbodyBobsAboutItsRestingPlace) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({100, 0, 0});
  // Returns a callback, so the same settings can go through Make and also be applied by hand to
  // the child further down.
  auto set = [](bool local) {
    return [local](SinwaveRigidbody* c) {
      c->amount = {0, 2, 0};
      c->speed = {0, kPi, 0};
      c->local = local;
    };
  };
  // Without a parent the swing is about the world origin in both modes, so the starting place (5,
  // 5, 5) leaves no trace in the expected positions.
  auto* loneLocal = Make<SinwaveRigidbody>("LoneLocal", set(true), {5, 5, 5});
  auto* loneWorld = Make<SinwaveRigidbody>("LoneWorld", set(false), {5, 5, 5});
  // Built by hand because Make activates the object before a parent could be attached. Its local
  // (1, 0, 0) under a parent at x = 100 puts the centre of the swing at x = 101.
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform());
  child->transform()->localPosition = {1, 0, 0};
  child->SetActive(false);
  set(true)(child->AddComponent<SinwaveRigidbody>());
  child->SetActive(true);
  Step(25);  // half a second: the physics clock at 0.5, the sine at its peak
  // The height is worked out from the physics clock and not the frame clock, since the component
  // moves in physics steps and the two clocks can differ.
  float y = 2 * std::sin(kPi * Time::fixedTime);
  ExpectNear(loneLocal->transform()->position(), {0, y, 0}, 1e-4f, "no parent, local");
  ExpectNear(loneWorld->transform()->position(), {0, y, 0}, 1e-4f, "no parent, world");
  ExpectNear(child->transform()->position(), {101, y, 0}, 1e-4f, "under the parent");
}

TEST_F(MotionTest, SpinRigidbodyHoldsItsAngularVelocity) {
  auto* s = Make<SpinRigidbody>("Top", [](SpinRigidbody* c) { c->speed = {0, 3, 0}; });
  ASSERT_NE(s->GetComponent<Rigidbody>(), nullptr) << "a body is added when missing";
  s->GetComponent<Rigidbody>()->useGravity = false;
  s->gameObject()->AddComponent<SphereCollider>();
  // Over ten steps the angular drag would add up if the velocity were set just once; the narrow
  // tolerance shows that it is renewed.
  Fixed(10);
  // Read after the step, so the body's angular drag of that one step shows.
  ExpectNear(s->GetComponent<Rigidbody>()->angularVelocity(), {0, 3, 0}, 0.01f);
}

// With useLerp, speed is progress per second along the way, 2 by default, so a frame covers 2 / 60
// of it. Without it, speed is units per second: at 4 the steady one has gone 2 units after half a
// second.
TEST_F(MotionTest, MoveTowardsArrivesByLerpOrSteadySpeed) {
  GameObject* goal = GameObject::Create("Goal");
  goal->transform()->SetPosition({10, 0, 0});
  auto* lerp = Make<MoveTowards>("Lerp", [&](MoveTowards* m) {
    m->target = goal->transform();
    m->useLerp = true;
  });
  auto* steady = Make<MoveTowards>("Steady", [&](MoveTowards* m) {
    m->target = goal->transform();
    m->speed = 4;
  });
  Step(1);
  EXPECT_NEAR(lerp->transform()->position().x, 10 / 30.0f, 1e-4f) << "a 30th of the way";
  Step(29);  // half a second at speed 2
  // Progress has reached 1 after 30 frames, so the position is exactly the goal's.
  EXPECT_EQ(lerp->transform()->position().x, 10);
  EXPECT_NEAR(steady->transform()->position().x, 2, 1e-4f);
  goal->transform()->SetPosition({-3, 0, 0});
  Step(1);
  // As progress stays at 1, the object jumps to a moved goal in one frame instead of travelling
  // there.
  EXPECT_EQ(lerp->transform()->position().x, -3) << "progress is never reset";
  // From 2 to -3 is 5 units, or 75 frames at speed 4. The many frames left over would show any
  // swinging past the goal.
  Step(300);
  EXPECT_EQ(steady->transform()->position().x, -3) << "no overshoot";
}

TEST_F(MotionTest, MovementCausesRollingTurnsAsItMovesAndNotStandingStill) {
  auto* ball =
      Make<MovementCausesRolling>("Ball", [](MovementCausesRolling* m) { m->radius = 0.5f; });
  auto* still =
      Make<MovementCausesRolling>("Still", [](MovementCausesRolling* m) { m->radius = 0.5f; });
  // A frame at rest comes first, so the roll is measured from the starting place and the 30 moves
  // below give 30 turns of 2 degrees.
  Step(1);
  for (int i = 0; i < 30; ++i) {
    ball->transform()->SetPosition(ball->transform()->position() + Vector3(1 / 60.0f, 0, 0));
    Step(1);
  }
  // Each frame turns -(|d| / dt / radius) = -2 degrees about d x up (+z here): its top leads.
  ExpectSameRotation(ball->transform()->rotation(), Quaternion::AngleAxis(-60, Vector3(0, 0, 1)),
                     1e-3f, "rolling +x");
  // The tolerance is 0: without movement there is no axis to turn about, and the rotation must
  // stay exactly the identity.
  ExpectSameRotation(still->transform()->rotation(), Quaternion::identity(), 0, "still");
  // Paused: the frame time is 0, so real time measures the roll.
  Time::timeScale = 0;
  ball->transform()->SetPosition(ball->transform()->position() + Vector3(0, 0, 1));
  Step(1);
  // Dividing the distance by a frame time of 0 would give an endless speed and a rotation of NaN,
  // which would then stay in the transform.
  EXPECT_FALSE(std::isnan(ball->transform()->rotation().x));
  // Time runs normally again before the next step, which checks a separate component.
  Time::timeScale = 1;

  // The roll is divided by the radius, so a component left with the default one logs an error
  // naming its object and switches itself off.
  auto* bad = Make<MovementCausesRolling>("NoRadius", [](MovementCausesRolling*) {});
  Step(1);
  EXPECT_TRUE(log.Contains("'NoRadius'", LogLevel::Error));
  EXPECT_FALSE(bad->enabled());
}

TEST_F(MotionTest, WheelSitsOnTheContactAndSpinsWithTheCollider) {
  Ground();
  GameObject* car = Box("Car", {0, 1, 0}, {2, 0.5f, 3});
  car->AddComponent<Rigidbody>()->mass = 100;
  std::vector<WheelCollider*> colliders;
  std::vector<Transform*> models;
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("W" + std::to_string(i));
    w->transform()->SetParent(car->transform());
    // Even numbers go to the left and odd ones to the right; the first two are at the front and
    // the last two at the rear.
    w->transform()->localPosition = Vector3(i % 2 ? 1.0f : -1.0f, -0.4f, i < 2 ? 1.2f : -1.2f);
    colliders.push_back(w->AddComponent<WheelCollider>());
    colliders.back()->radius = 0.4f;
    colliders.back()->motorTorque = 40;
    GameObject* m = GameObject::Create("Model" + std::to_string(i));
    m->transform()->SetParent(car->transform());
    // Each model starts 3 units above its collider, so finding it at the contact later proves that
    // the component moved it.
    m->transform()->localPosition = w->transform()->localPosition + Vector3(0, 3, 0);
    models.push_back(m->transform());
    // All four Wheel components live on the car, so the car itself is switched off while each one
    // receives its collider and model.
    car->SetActive(false);
    auto* wheel = car->AddComponent<Wheel>();
    wheel->wheelCollider = colliders.back();
    wheel->wheelModel = m->transform();
    car->SetActive(true);
  }
  // Gives the car time to settle on its wheels and the motor time to spin them up.
  Fixed(100);
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    ASSERT_TRUE(colliders[i]->GetGroundHit(hit));
    // The model's centre belongs one wheel radius, 0.4, away from the contact along the ground's
    // normal.
    ExpectNear(models[i]->position(), hit.point + hit.normal * 0.4f, 0.05f, "on the ground");
  }
  // Spinning forward turns the model about the car's right axis.
  float rpm = colliders[0]->rpm();
  // The turn is compared with the collider's speed below; with wheels standing still both would be
  // 0 and the check would prove nothing.
  ASSERT_GT(rpm, 1);
  Vector3 upBefore = models[0]->up();
  Fixed(1);
  float turned = std::acos(std::clamp(Vector3::Dot(upBefore, models[0]->up()), -1.0f, 1.0f));
  // One turn a minute is 360 / 60 = 6 degrees a second, and times kStep that is the angle of one
  // physics step. The acos above gives an angle without a sign, so this compares the amount and
  // not the direction.
  EXPECT_NEAR(turned * 180 / kPi, colliders[0]->rpm() * 6 * kStep, 0.5f);

  // Lifted off the ground the models ease back towards their colliders.
  car->transform()->SetPosition({0, 30, 0});
  // Without gravity and with its speed cleared, the car hangs in the air and its wheels do not
  // touch down again during the last steps.
  car->GetComponent<Rigidbody>()->useGravity = false;
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Fixed(2);
  ASSERT_FALSE(colliders[0]->isGrounded());
  // Model and collider share the car as parent, so the difference of their local positions leaves
  // out any movement of the car itself.
  float before = (models[0]->localPosition - colliders[0]->transform()->localPosition).magnitude();
  Fixed(1);
  float after = (models[0]->localPosition - colliders[0]->transform()->localPosition).magnitude();
  // One physics step closes 2 * kStep of the remaining gap, so the models glide back and do not
  // snap.
  EXPECT_NEAR(after, before * (1 - 2 * kStep), 1e-4f);
}

// Puts one agent on open ground and writes down its events by name in the order they are raised.
// Tests set a destination, then compare what Frames returns with the expected sequence.
class NavEventsTest : public MotionTest {
 protected:
  // The base class sets up first, because objects are created right afterwards. Handlers are
  // attached before any frame runs, so not even the first event is missed.
  void SetUp() override {
    MotionTest::SetUp();
    Ground();
    GameObject* go = GameObject::Create("Fielder");
    agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 6;
    agent->radius = 0.3f;
    events = go->AddComponent<NavMeshAgentEvents>();
    // Builds a handler for one event name. The name is captured by value, since the handler
    // outlives this call, and the handler also checks that the event hands over this very agent.
    auto note = [this](const char* what) {
      return [this, what](NavMeshAgent* a) {
        EXPECT_EQ(a, agent);
        seen.push_back(what);
      };
    };
    events->onNewDestination.Subscribe(note("new"));
    events->onPathStale.Subscribe(note("stale"));
    events->onPathLost.Subscribe(note("lost"));
    events->onStatusChanged.Subscribe(note("status"));
    events->onDestinationReached.Subscribe(note("reached"));
    events->onPathAcquired.Subscribe(note("acquired"));
  }
  // The events of the next frames, joined; repeats of one event in a row collapse to "x*".
  std::string Frames(int n) {
    // Events raised before this call are dropped, so the string describes just the frames stepped
    // here.
    seen.clear();
    std::string out;
    for (int f = 0; f < n; ++f) {
      // Marks where this frame's events begin in the list. Events of one frame are joined by
      // commas, frames by spaces, and a frame without events becomes "-": "new,acquired reached"
      // is two frames.
      size_t from = seen.size();
      Step(1);
      std::string frame;
      for (size_t i = from; i < seen.size(); ++i) frame += (frame.empty() ? "" : ",") + seen[i];
      out += (out.empty() ? "" : " ") + (frame.empty() ? "-" : frame);
    }
    return out;
  }
  NavMeshAgent* agent = nullptr;
  NavMeshAgentEvents* events = nullptr;
  std::vector<std::string> seen;
};

TEST_F(NavEventsTest, AnAgentReachingItsGoalRaisesTheEventsInOrder) {
  // Standing with no path: at its (own) destination every frame.
  EXPECT_EQ(Frames(2), "reached reached");
  // At speed 6 and 60 frames a second the agent covers 0.1 units a frame.
  agent->SetDestination({0.2f, 0, 0});  // 0.2 units: arrives in the second frame
  EXPECT_EQ(Frames(2), "new,acquired reached");
  EXPECT_EQ(Frames(2), "reached reached") << "once a frame while it stands there";

  // A new destination.
  agent->SetDestination({0.2f, 0, 1});
  // No "acquired" this time: the agent still holds the path to its previous goal, so having a path
  // is nothing new.
  EXPECT_EQ(Frames(1), "new");
  ASSERT_TRUE(StepUntil([&] { return agent->remainingDistance() == 0; }, 100));
  agent->ResetPath();
  // Dropping the path raises "lost", and an agent without a path counts as being at its
  // destination, so "reached" follows in the same frame.
  EXPECT_EQ(Frames(1), "lost,reached");
}

TEST_F(NavEventsTest, ABlockedGoalChangesTheStatusAndAMovedWallMakesThePathStale) {
  // Four walls form a closed pen around (0, 0, 6). The goal inside cannot be reached, so the
  // planned path is only partial.
  Box("N", {0, 1, 7.5f}, {4, 2, 0.5f});
  Box("S", {0, 1, 4.5f}, {4, 2, 0.5f});
  Box("E", {1.75f, 1, 6}, {0.5f, 2, 3.5f});
  GameObject* w = Box("W", {-1.75f, 1, 6}, {0.5f, 2, 3.5f});
  agent->SetDestination({0, 0, 6});
  // Holds before any frame has run, so the route is planned within SetDestination itself; the
  // events follow in the next frame.
  ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_EQ(Frames(1), "new,status,acquired");
  w->transform()->SetPosition({-30, 1, 6});  // the pen opens on the west
  // Seen stale this frame; planned again the next, now complete.
  EXPECT_EQ(Frames(2), "stale status");
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(MotionTest, OnStartNavigateToPointSendsTheAgentAndShowsTheWayWhileEditing) {
  GameObject* go = GameObject::Create("Runner");
  go->AddComponent<NavMeshAgent>();
  go->SetActive(false);
  go->AddComponent<OnStartNavigateToPoint>()->point = {4, 0, 3};
  go->SetActive(true);
  EditPass::Run();
  ASSERT_EQ(Debug::lines().size(), 1u) << "the edit pass draws the way";
  // The end of the drawn line is the point itself, while the agent has received no path from the
  // edit pass.
  ExpectNear(Debug::lines()[0].to, {4, 0, 3}, 0);
  EXPECT_FALSE(go->GetComponent<NavMeshAgent>()->hasPath()) << "editing starts nothing";
  Step(1);
  EXPECT_EQ(go->GetComponent<NavMeshAgent>()->destination(), Vector3(4, 0, 3));
  go->GetComponent<OnStartNavigateToPoint>()->SetEnabled(false);
  // The line from the first edit pass has to go, or the list could not show whether the disabled
  // component drew again.
  Debug::ClearLines();
  EditPass::Run();
  EXPECT_TRUE(Debug::lines().empty()) << "disabled components sit the edit pass out";

  Make<OnStartNavigateToPoint>("NoAgent", [](OnStartNavigateToPoint*) {});
  // Unlike a missing body in the swing test, the missing agent is checked for only after a frame
  // has run.
  Step(1);
  EXPECT_TRUE(log.Contains("'NoAgent'", LogLevel::Error));
}

}  // namespace
