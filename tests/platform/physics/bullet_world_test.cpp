/*
 * Checks how the 3D physics world advances and which bodies take part in it. The tests build small
 * scenes with the fixture's helpers, run frames, then compare positions, ray casts and ContactLog
 * entries. Gravity is off where exact travel is measured, so a speed of 1 moves a ball by kStep in
 * each fixed step.
 */
#include "physics_fixture.h"
#include "platform/core/errors.h"

namespace {

using PhysicsWorld = PhysicsTest;

TEST_F(PhysicsWorld, OneWorldStepPerFixedStepAndNoneWhilePaused) {
  GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Step(3, 0.05f);  // 0.15 s of frames: 7 fixed steps
  EXPECT_NEAR(go->transform()->position().x, 7 * kStep, 1e-4f);
  // Frames still run at time scale 0, but they add no fixed step, so x stays at 7 * 0.02 = 0.14.
  Time::timeScale = 0;
  Step(10, 0.05f);
  EXPECT_NEAR(go->transform()->position().x, 7 * kStep, 1e-4f);
}

TEST_F(PhysicsWorld, DeactivatedBodyLeavesTheWorldAndComesBack) {
  GameObject* go = Ball("Ball", {0, 10, 0}, 0.5f);
  auto* rb = go->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Fixed(5);
  go->SetActive(false);
  Fixed(5);
  EXPECT_NEAR(go->transform()->position().x, 5 * kStep, 1e-4f);
  // The ray drops through the ball's last position, x = 0.1, and must find no collider there.
  EXPECT_FALSE(Physics::Raycast(Vector3(5 * kStep, 20, 0), Vector3::down()));
  go->SetActive(true);
  Fixed(5);
  // The velocity set before deactivation survives it: five more steps take x from 0.1 to 0.2.
  EXPECT_NEAR(go->transform()->position().x, 10 * kStep, 1e-4f);
}

TEST_F(PhysicsWorld, LayerMatrixDecidesWhatCollides) {
  constexpr int kBallLayer = 8, kGroundLayer = 9;
  Physics::IgnoreLayerCollision(kBallLayer, kGroundLayer);
  // Asked with the arguments swapped, because the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGroundLayer, kBallLayer));
  EXPECT_EQ(Physics::GetLayerCollisionMask(kBallLayer) & (1 << kGroundLayer), 0);
  EXPECT_NE(Physics::GetLayerCollisionMask(kBallLayer) & (1 << 0), 0);
  EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), IndexError);

  GameObject* ground = Ground(kGroundLayer);
  GameObject* passes = Ball("Passes", {-2, 1, 0}, 0.5f, kBallLayer);
  GameObject* lands = Ball("Lands", {2, 1, 0}, 0.5f, 0);
  GameObject* zone = Box("Zone", {-2, -3, 0}, {2, 2, 2}, kGroundLayer);
  zone->GetComponent<Collider>()->isTrigger = true;
  auto* log = passes->AddComponent<ContactLog>();
  Fixed(60);
  EXPECT_LT(passes->transform()->position().y, -3);
  EXPECT_NEAR(lands->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(log->Count("CollisionEnter:Ground"), 0);
  EXPECT_EQ(log->Count("TriggerEnter:Zone"), 1);  // triggers still report

  // Turning the pair back on takes effect for bodies already in the world.
  Physics::IgnoreLayerCollision(kBallLayer, kGroundLayer, false);
  passes->transform()->SetPosition({-2, 1, 0});
  // Clears the speed gained in the first fall, so the second drop starts from rest.
  passes->GetComponent<Rigidbody>()->SetVelocity(Vector3());
  Fixed(60);
  EXPECT_NEAR(passes->transform()->position().y, 0.5f, 0.02f);
  // The first fall logged no enter, so this one comes from the second drop alone.
  EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
  (void)ground;
}

}  // namespace
