/*
 * Checks the 2D bodies: how velocity and gravity move them, and which overlap callbacks they
 * raise. The first test compares a body with the closed form of the step-by-step integration. The
 * second sends a puck through a trigger and a solid box and reads the order of callbacks from the
 * Log2D on each object. The 2D side reports contacts but does not push bodies apart.
 */
#include "physics_fixture.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

using Physics2DTest = PhysicsTest;

// Appends one token per callback, "+" for enter and "-" for exit, then T or C and the other
// object's name. Each token ends in a space, so expected strings do too.
class Log2D : public Behaviour {
 public:
  std::string log;
  void OnTriggerEnter2D(Collider2D* o) override { log += "+T" + o->gameObject()->name + " "; }
  void OnTriggerExit2D(Collider2D* o) override { log += "-T" + o->gameObject()->name + " "; }
  void OnCollisionEnter2D(const Collision2D& c) override {
    log += "+C" + c.collider->gameObject()->name + " ";
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    log += "-C" + c.collider->gameObject()->name + " ";
  }
};

TEST_F(Physics2DTest, BodyIntegratesVelocityAndScaledGravity) {
  struct Case {
    Vector2 v0;
    float gravityScale;
    bool kinematic;
  };
  for (Case c : {Case{{2, 3}, 1, false}, Case{{-1, 0}, 0.5f, false}, Case{{1, 1}, 1, true}}) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition({0, 0, 4});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->velocity = c.v0;
    rb->gravityScale = c.gravityScale;
    rb->isKinematic = c.kinematic;
    const int n = 30;
    Fixed(n);
    // A kinematic body ignores gravity but is still moved by its velocity.
    float g = c.kinematic ? 0 : -9.81f * c.gravityScale;
    float t = n * kStep;
    EXPECT_NEAR(rb->velocity.y, c.v0.y + g * t, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, c.v0.x * t, 1e-4f);
    // Velocity is updated before position, so gravity adds up as 1 + 2 + ... + n steps. For the
    // first case that is 3 * 0.6 - 9.81 * 0.0004 * 465, about -0.025.
    EXPECT_NEAR(go->transform()->position().y, c.v0.y * t + g * kStep * kStep * n * (n + 1) / 2,
                1e-3f);
    EXPECT_NEAR(go->transform()->position().z, 4, 1e-6f);
  }
}

TEST_F(Physics2DTest, OverlapsReportEnterAndExit) {
  GameObject* zone = GameObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {2, 2};
  box->isTrigger = true;
  auto* zoneLog = zone->AddComponent<Log2D>();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({4, 0, 0});
  wall->AddComponent<BoxCollider2D>();
  GameObject* puck = GameObject::Create("Puck");
  puck->transform()->SetPosition({-3, 0, 0});
  puck->AddComponent<CircleCollider2D>()->radius = 0.25f;
  auto* rb = puck->AddComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  // At 5 units per second the puck covers 0.1 per step, from x = -3 to x = 7, touching the zone
  // between x = -1.25 and 1.25.
  rb->velocity = {5, 0};
  auto* puckLog = puck->AddComponent<Log2D>();
  Fixed(100);  // passes the zone, then through the wall (no response in 2D)
  EXPECT_EQ(zoneLog->log, "+TPuck -TPuck ");
  EXPECT_EQ(puckLog->log, "+TZone -TZone +CWall -CWall ");
}

}  // namespace
