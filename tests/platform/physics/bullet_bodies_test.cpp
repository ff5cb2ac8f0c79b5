/*
 * Checks how rigid bodies move: falling and coming to rest, free flight, forces, teleports,
 * kinematic pushing and frozen axes. A test builds its bodies with the fixture's Box and Ball,
 * sets them up through Rigidbody, runs a number of physics steps with Fixed and compares position
 * and velocity with values worked out by hand. Tests that loop over cases call Engine::Reset
 * first, so that bodies of an earlier case can't touch those of the next. The last test looks at
 * the type registry instead of at motion.
 */
#include <cmath>

#include "physics_fixture.h"

namespace {

using PhysicsBody = PhysicsTest;

TEST_F(PhysicsBody, BallComesToRestRadiusAboveTheBoxTop) {
  struct Case {
    float radius;
    Vector3 boxPos, boxSize, scale;
  };
  const Case cases[] = {
      {0.5f, {0, 0, 0}, {4, 1, 4}, {1, 1, 1}},       // top at 0.5
      {0.12f, {1, -2, 3}, {2, 0.2f, 2}, {1, 1, 1}},  // small ball, thin box, top at -1.9
      {0.25f, {0, 0, 0}, {1, 1, 1}, {6, 2, 6}},      // scaled box: top at 1
  };
  for (const Case& c : cases) {
    Engine::Reset();
    GameObject* box = Box("Box", c.boxPos, c.boxSize);
    box->transform()->localScale = c.scale;
    // The box is centred on boxPos, so its top is half the scaled height above it. Third case: 0 +
    // 1 * 2 * 0.5 = 1, and the ball should rest at 1 + 0.25 = 1.25.
    float top = c.boxPos.y + c.boxSize.y * c.scale.y * 0.5f;
    GameObject* ball = Ball("Ball", {c.boxPos.x, top + 2, c.boxPos.z}, c.radius);
    // Long enough for the 2 m start height to be lost and the ball to settle; the speed check
    // below fails if it is still bouncing.
    Fixed(250);
    SCOPED_TRACE("radius " + std::to_string(c.radius));
    EXPECT_NEAR(ball->transform()->position().y, top + c.radius, 0.02f);
    EXPECT_NEAR(ball->transform()->position().x, c.boxPos.x, 1e-3f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
  }
}

TEST_F(PhysicsBody, FreeFlightFollowsSemiImplicitEuler) {
  // v(n) = v0 + g n dt; x(n) = x0 + v0 n dt + g dt^2 n (n + 1) / 2
  struct Case {
    Vector3 v0;
    int steps;
    bool gravity;
  };
  const Case cases[] = {{{0, 0, 0}, 10, true}, {{3, 5, -2}, 37, true}, {{1, -4, 2}, 20, false}};
  for (const Case& c : cases) {
    Engine::Reset();
    // Set after the reset, so the expected values don't depend on the gravity a reset leaves
    // behind.
    Physics::gravity = {0, -9.81f, 0};
    GameObject* go = Ball("Ball", {0, 100, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = c.gravity;
    rb->SetVelocity(c.v0);
    Fixed(c.steps);
    float n = static_cast<float>(c.steps);
    Vector3 g = c.gravity ? Physics::gravity : Vector3();
    Vector3 v = c.v0 + g * (n * kStep);
    // Velocity is updated before position, so step k moves the body by k * g * dt^2 and the sum is
    // n(n + 1)/2. For 10 steps of 0.02 s the drop is 9.81 * 0.0004 * 55 = 0.216 m; moving first
    // would give 45 in place of 55 and 0.177 m, far outside the tolerance. The formula holds only
    // without drag or contact.
    Vector3 x = Vector3(0, 100, 0) + c.v0 * (n * kStep) + g * (kStep * kStep * n * (n + 1) / 2);
    SCOPED_TRACE(c.steps);
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, v.z, 1e-3f);
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, x.x, 1e-3f);
    EXPECT_NEAR(p.y, x.y, 1e-3f);
    EXPECT_NEAR(p.z, x.z, 1e-3f);
  }
}

TEST_F(PhysicsBody, ConstantForceAcceleratesByForceOverMass) {
  GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->mass = 2;
  rb->useGravity = false;
  auto* cf = go->AddComponent<ConstantForce>();
  cf->force = {4, 0, 0};
  go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // body +z is world +x
  cf->relativeForce = {0, 0, 2};
  Fixed(25);
  // (4 + 2) / 2 = 3 m/s^2 along x
  EXPECT_NEAR(rb->velocity().x, 3 * 25 * kStep, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
  // With the component off the speed must stay as it is: no further push, and no drag to slow it.
  cf->SetEnabled(false);
  Vector3 before = rb->velocity();
  Fixed(5);
  EXPECT_NEAR(rb->velocity().x, before.x, 1e-4f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity x after one step of AddForce(10, 0, 0) on a 2 kg body
  };
  // Force and Impulse divide by the mass, Force and Acceleration scale with the step length. With
  // 2 kg and 0.02 s the four cases give 0.1, 0.2, 5 and 10 m/s.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Engine::Reset();
    GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, c.mode);
    Fixed(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsBody, TransformMovedByCodeTeleportsTheBody) {
  GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Fixed(5);
  go->transform()->SetPosition({50, 20, 0});
  Fixed(1);
  // The step starts from the place set by code, not from the simulated one, and then adds one step
  // of motion: 50 + 1 * 0.02 = 50.02.
  EXPECT_NEAR(go->transform()->position().x, 50 + kStep, 1e-4f);
  EXPECT_NEAR(go->transform()->position().y, 20, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);  // velocity kept across the teleport
}

TEST_F(PhysicsBody, KinematicBodyFollowsCodeAndPushesDynamicBodies) {
  Physics::gravity = Vector3();
  GameObject* wall = Box("Wall", {0, 0, 0}, {1, 2, 2});
  auto* krb = wall->AddComponent<Rigidbody>();
  krb->isKinematic = true;
  GameObject* ball = Ball("Ball", {1.5f, 0, 0}, 0.5f);
  Fixed(10);
  EXPECT_NEAR(wall->transform()->position().x, 0, 1e-5f);  // no gravity effect, no drift
  for (int i = 1; i <= 20; ++i) {
    // One target per step, 0.05 m further each time, makes the wall move at 2.5 m/s. The gap to
    // the ball is 0.5 m, so they meet about halfway through the loop.
    krb->MovePosition({0.05f * i, 0, 0});
    Fixed(1);
  }
  EXPECT_NEAR(wall->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(krb->position().x, 1.0f, 1e-4f);
  // The wall's face ends at 1 + 0.5 = 1.5, which puts the ball's centre near 2 or beyond; 1.9
  // leaves room for slight overlap.
  EXPECT_GT(ball->transform()->position().x, 1.9f);  // pushed ahead of the wall's face
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.1f);

  wall->transform()->SetPosition({-10, 0, 0});  // moved by code: taken up before the next cast
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(-10, 5, 0), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST_F(PhysicsBody, ConstraintsFreezeAxes) {
  GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezePositionY;
  // Set after constraints: both must hold, so freezing the rotation must not wipe out the frozen y
  // axis.
  rb->freezeRotation = true;
  rb->SetVelocity({1, 0, 0});
  rb->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
  Fixed(10);
  EXPECT_NEAR(go->transform()->position().y, 10, 1e-4f);
  EXPECT_NEAR(go->transform()->position().x, 10 * kStep, 1e-4f);
  EXPECT_TRUE(go->transform()->rotation() == Quaternion::identity());
}

TEST_F(PhysicsBody, FieldsAreRegisteredForSceneFiles) {
  const TypeInfo* rb = TypeRegistry::Find("Rigidbody");
  ASSERT_NE(rb, nullptr);
  for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"})
    EXPECT_NE(rb->FindField(f), nullptr) << f;
  GameObject* go = GameObject::Create("X");
  // AddComponent by name returns a general pointer; the cast gives null if the name produced
  // another type.
  auto* c = dynamic_cast<CapsuleCollider*>(go->AddComponent("CapsuleCollider"));
  ASSERT_NE(c, nullptr);
  // The default axis is y, counted from x = 0.
  EXPECT_EQ(c->direction, 1);
  EXPECT_NE(dynamic_cast<ConstantForce*>(go->AddComponent("ConstantForce")), nullptr);
}

}  // namespace
