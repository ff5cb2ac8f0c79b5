/*
 * Casts rays at boxes, spheres and capsules and checks which colliders are found, in what order
 * and at which point. The queries covered are the nearest hit, all hits sorted by distance, a
 * batch of rays and a ray against a single collider, with their limits on distance, layer and
 * triggers. The later tests move, turn or resize shapes between casts, to show that queries use
 * the current transforms. Many expected values are face positions, that is the centre plus or
 * minus half the size.
 */
#include <algorithm>
#include <functional>

#include "physics_fixture.h"

namespace {

using PhysicsRaycast = PhysicsTest;

// Three boxes along +x at x = 2, 5, 8, on layers 0, 8 and 9; the middle one is a trigger.
class RayRow : public PhysicsTest {
 protected:
  // The base set-up runs first, before any object is made. The faces towards the origin lie at x =
  // 1.5, 4.5 and 7.5, which the distances below rely on.
  void SetUp() override {
    PhysicsTest::SetUp();
    near_ = Box("Near", {2, 0, 0}, {1, 1, 1}, 0);
    mid_ = Box("Mid", {5, 0, 0}, {1, 1, 1}, 8);
    mid_->GetComponent<Collider>()->isTrigger = true;
    far_ = Box("Far", {8, 0, 0}, {1, 1, 1}, 9);
  }
  // Joins the names in hit order, so that one string comparison checks both which boxes were hit
  // and their order. No hits give an empty string.
  static std::string Names(const std::vector<RaycastHit>& hits) {
    std::string s;
    for (auto& h : hits) s += (s.empty() ? "" : " ") + h.collider->gameObject()->name;
    return s;
  }
  GameObject *near_ = nullptr, *mid_ = nullptr, *far_ = nullptr;
};

TEST_F(RayRow, NearestHitAndAllHitsByDistance) {
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(Vector3(0, 0, 0), Vector3(10, 0, 0), hit));  // direction need not be unit
  EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
  EXPECT_EQ(hit.transform, near_->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The distance is in world units, not in multiples of the direction's length. With a direction
  // of length 10 the latter would give 0.15.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

  // From the far side the order reverses.
  EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}))), "Near Mid Far");
  auto back = Physics::RaycastAll(Ray({10, 0, 0}, {-1, 0, 0}));
  EXPECT_EQ(Names(back), "Far Mid Near");
  EXPECT_TRUE(std::is_sorted(
      back.begin(), back.end(),
      [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; }));
}

TEST_F(RayRow, MaskDistanceAndTriggerFilters) {
  // Bit n of the mask admits layer n, and -1 admits them all. A box counts only if its near face
  // lies within maxDistance, so 1.4 stops just short of Near at 1.5.
  struct Case {
    float maxDistance;
    int mask;
    bool triggers;
    const char* expected;
  };
  const Case cases[] = {
      {Physics::kInfinity, -1, true, "Near Mid Far"},
      {Physics::kInfinity, -1, false, "Near Far"},
      {Physics::kInfinity, (1 << 8) | (1 << 9), true, "Mid Far"},
      {Physics::kInfinity, 1 << 9, true, "Far"},
      {Physics::kInfinity, 1 << 3, true, ""},
      {4.6f, -1, true, "Near Mid"},  // Mid's face is at 4.5
      {1.4f, -1, true, ""},
  };
  for (const Case& c : cases) {
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(Names(hits), c.expected) << c.mask << " " << c.maxDistance;
    RaycastHit first;
    // The single cast has to obey the same filters and agree with the front of the sorted list.
    bool any =
        Physics::Raycast(Vector3(), Vector3(1, 0, 0), first, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(any, !hits.empty());
    if (any) {
      EXPECT_EQ(first.collider, hits.front().collider);
    }
  }
}

// Several rays at once find what each would find alone, and see a box moved just before.
TEST_F(RayRow, RaycastEachMatchesOneRayAtATime) {
  far_->transform()->SetPosition({8, 3, 0});
  const std::vector<Ray> rays = {Ray({0, 0, 0}, {1, 0, 0}), Ray({0, 3, 0}, {1, 0, 0}),
                                 Ray({0, 0, 0}, {-1, 0, 0}), Ray({10, 0, 0}, {-1, 0, 0})};
  std::vector<RaycastHit> hits;
  std::vector<char> hit;
  // The mask drops Near on layer 0 and the false flag drops the trigger Mid. That leaves Far, now
  // at y = 3, which only the second ray meets.
  const int mask = ~(1 << 0);
  EXPECT_EQ(Physics::RaycastEach(rays, hits, hit, Physics::kInfinity, mask, false), 1);
  EXPECT_EQ(hit, (std::vector<char>{0, 1, 0, 0}));
  // Without filters the first ray finds Near, the second Far and the last Mid from behind, while
  // the third points away from the row.
  EXPECT_EQ(Physics::RaycastEach(rays, hits, hit), 3);
  // Misses keep their slot, so index i belongs to ray i in both vectors, and hit[i] tells whether
  // hits[i] means anything.
  ASSERT_EQ(hits.size(), rays.size());
  for (size_t i = 0; i < rays.size(); ++i) {
    RaycastHit one;
    bool alone = Physics::Raycast(rays[i], one);
    EXPECT_EQ(hit[i] != 0, alone) << i;
    if (alone) {
      EXPECT_EQ(hits[i].collider, one.collider) << i;
      EXPECT_FLOAT_EQ(hits[i].distance, one.distance) << i;
    }
  }
  // The vectors still hold the last batch, so this shows that an empty batch clears old results.
  EXPECT_EQ(Physics::RaycastEach({}, hits, hit), 0);
  EXPECT_TRUE(hits.empty());
}

TEST_F(RayRow, MissesAndDisabledColliders) {
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 2, 0), Vector3(1, 0, 0)));   // above the row
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(-1, 0, 0)));  // away from it
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0)));   // no direction
  // A disabled collider and, below, a deactivated object both have to leave the queries with no
  // step in between.
  near_->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}))), "Mid Far");
  mid_->SetActive(false);
  EXPECT_EQ(Names(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}))), "Far");
}

TEST_F(PhysicsRaycast, HitsTheRightColliderOfACompoundBody) {
  GameObject* body = GameObject::Create("Body");
  auto* rb = body->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* core = body->AddComponent<SphereCollider>();
  core->radius = 0.5f;
  GameObject* arm = GameObject::Create("Arm");
  arm->layer = 8;
  arm->transform()->SetParent(body->transform(), false);
  arm->transform()->localPosition = {3, 0, 0};
  arm->transform()->localScale = {2, 2, 2};
  auto* armBox = arm->AddComponent<BoxCollider>();  // 2 x 2 x 2 after scale: faces at x = 2 and 4
  // The body moves after the arm is attached, so the arm's box must follow to (3, 0, 10). Its top
  // is then at y = 1 and the core's at 0.5.
  body->transform()->SetPosition({0, 0, 10});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 10), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, armBox);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, arm->transform());
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 10), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, core);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  // The mask is per collider, also inside one body.
  auto along = Physics::RaycastAll(Ray({-5, 0, 10}, {1, 0, 0}), Physics::kInfinity, ~(1 << 8));
  ASSERT_EQ(along.size(), 1u);
  EXPECT_EQ(along[0].collider, core);
  // The ray starts at x = -5 and the core begins at x = -0.5.
  EXPECT_NEAR(along[0].distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsRaycast, ColliderRaycastHitsItsShapeAlone) {
  GameObject* cap = GameObject::Create("Capsule");
  cap->transform()->SetPosition({0, 1, 0});
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  c->height = 3;
  c->direction = 2;  // along z
  // In the world the capsule's middle is at (0, 1, 1). The height includes the round ends, so it
  // reaches 1.5 each way along z, from -0.5 to 2.5. A ray from z = 10 needs 7.5 to get there, more
  // than the 5 allowed in the last check.
  c->center = {0, 0, 1};
  RaycastHit hit;
  ASSERT_TRUE(c->Raycast(Ray({0, 1, 10}, {0, 0, -1}), hit, 100));
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1, 1e-3f);
  EXPECT_EQ(hit.collider, c);
  EXPECT_FALSE(c->Raycast(Ray({0, 1, 10}, {0, 0, -1}), hit, 5));  // too short
}

TEST_F(PhysicsRaycast, StaticCollidersMovedByCodeAreFoundWhereTheyNowAre) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  box->transform()->SetParent(holder->transform());
  // A miss returns a point far from every expected value, so it fails the comparison instead of
  // passing on an unset hit.
  auto hitAt = [](Vector3 from) {
    RaycastHit h;
    return Physics::Raycast(from, Vector3(0, 0, 1), h, 100.0f) ? h.point : Vector3(-99, -99, -99);
  };
  Step();
  EXPECT_NEAR(hitAt({0, 0, -10}).z, -0.5f, 1e-3f);
  // The moves build on each other, so their order matters. When the parent turns, the box's offset
  // (3, 0, 0) becomes (0, 0, -3), which puts its front face at z = -3.5.
  struct Move {
    const char* what;
    std::function<void()> apply;
    Vector3 rayFrom;
    float hitZ;
  } moves[] = {
      {"own position",
       [box] {
         box->transform()->localPosition = {3, 0, 0};
       },
       {3, 0, -10},
       -0.5f},
      {"parent moved",
       [holder] {
         holder->transform()->localPosition = {0, 4, 0};
       },
       {3, 4, -10},
       -0.5f},
      {"parent turned 90 about y",
       [holder] { holder->transform()->localRotation = Quaternion::Euler(0, 90, 0); },
       {0, 4, -10},
       -3.5f},
      {"back to the first place",
       [holder, box] {
         holder->transform()->localRotation = Quaternion::identity();
         holder->transform()->localPosition = {0, 0, 0};
         box->transform()->localPosition = {0, 0, 0};
       },
       {0, 0, -10},
       -0.5f},
      {"grown",
       [box] {
         // The half size grows from 0.5 to 1.5. The ray at x = 1.2 would have passed the old box,
         // so a hit proves the new size is in use.
         box->GetComponent<BoxCollider>()->size = {3, 3, 3};
       },
       {1.2f, 0, -10},
       -1.5f},
  };
  for (const Move& m : moves) {
    m.apply();
    Step();
    EXPECT_NEAR(hitAt(m.rayFrom).z, m.hitZ, 1e-3f) << m.what;
  }
}

TEST_F(PhysicsRaycast, ShapesOnAKinematicBodyFollowEveryWayTheirTransformsAreWritten) {
  Physics::gravity = Vector3();
  GameObject* holder = GameObject::Create("Holder");
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(holder->transform());
  body->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* arm = Box("Arm", {2, 0, 0}, {1, 1, 1});
  arm->transform()->SetParent(body->transform());
  auto hitX = [](float x) {
    RaycastHit h;
    return Physics::Raycast({x, 0, -10}, Vector3(0, 0, 1), h, 100.0f) ? h.collider : nullptr;
  };
  Collider* box = arm->GetComponent<Collider>();
  Fixed();
  ASSERT_EQ(hitX(2), box);
  // The moves add up, and missAt is where the box was before the move. Its centre goes from 2 to
  // -2, then to 5 - 2 = 3, then to -5 + 3 = -2.
  struct Move {
    const char* what;
    std::function<void()> apply;
    float hitAt, missAt;
  } moves[] = {
      {"the child's own field", [arm] { arm->transform()->localPosition.x = -2; }, -2, 2},
      {"the body's field", [body] { body->transform()->localPosition.x = 5; }, 3, -2},
      {"the holder above the body", [holder] { holder->transform()->localPosition.x = -5; }, -2, 3},
      {"the holder grown",
       [holder] {
         // The scale doubles offsets as well as size: -5 + 2 * (5 - 2) = 1. The half turn that
         // follows flips the arm's offset, giving -5 + 2 * (5 + 2) = 9.
         holder->transform()->localScale = {2, 2, 2};
       },
       1, -2},
      {"the body turned half round",
       [body] { body->transform()->localRotation = Quaternion::Euler(0, 180, 0); }, 9, 1},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.apply();
    Fixed();
    EXPECT_EQ(hitX(m.hitAt), box);
    EXPECT_EQ(hitX(m.missAt), nullptr);
  }
}

}  // namespace
