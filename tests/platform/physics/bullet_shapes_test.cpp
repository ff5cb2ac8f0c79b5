/*
 * Checks the world bounds of a shifted capsule and an unevenly scaled sphere, read straight after
 * set-up without a physics step.
 */
#include "physics_fixture.h"

namespace {

using PhysicsShapes = PhysicsTest;

TEST_F(PhysicsShapes, BoundsFollowTheShapeItsCentreAndTheScale) {
  GameObject* cap = GameObject::Create("Capsule");
  cap->transform()->SetPosition({0, 1, 0});
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  c->height = 3;
  c->direction = 2;  // along z
  c->center = {0, 0, 1};
  Bounds b = c->bounds();
  // The centre is at z = 1 and half the height is 1.5, so the ends are at -0.5 and 2.5.
  EXPECT_NEAR(b.min().z, -0.5f, 1e-3f);
  EXPECT_NEAR(b.max().z, 2.5f, 1e-3f);
  EXPECT_NEAR(b.size().x, 1, 1e-3f);

  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({5, 0, 0});
  ball->transform()->localScale = {1, 3, 2};
  auto* s = ball->AddComponent<SphereCollider>();  // radius scales by the largest axis
  Bounds sb = s->bounds();
  // The default radius 0.5 times the largest scale 3 gives 1.5, even along x, where the scale is
  // 1.
  EXPECT_NEAR(sb.extents.x, 1.5f, 1e-3f);
  EXPECT_NEAR(sb.center.x, 5, 1e-3f);
}

}  // namespace
