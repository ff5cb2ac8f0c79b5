// Ray casts in the Bullet world: against the whole world, and against one collider alone.
#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_internal.h"

using namespace bullet_detail;

namespace {

// Rays longer than this lose precision in Bullet's fractions; nothing in a scene is that far.
constexpr float kMaxRayLength = 1e5f;

// `fraction` runs from 0 at the ray's start to 1 at its end; `normal` is a unit vector in world
// space.
struct RayHitRecord {
  float fraction;
  ColliderImpl* collider;
  Vector3 normal;
};

// Gathers every accepted hit, unsorted. With `only` set, hits are credited to that collider, and
// the layer and trigger filters are skipped.
struct AllHits : btCollisionWorld::RayResultCallback {
  int layerMask;
  bool triggers;
  const ColliderImpl* only = nullptr;
  std::vector<RayHitRecord> hits;
  AllHits(int mask, bool t) : layerMask(mask), triggers(t) {}
  // Bullet's own group and mask test is bypassed; filtering waits for addSingleResult, where the
  // collider that was hit is known.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound body Bullet passes the child number in the triangle index, which Resolve
    // needs to find the collider.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderImpl* c = only ? const_cast<ColliderImpl*>(only) : Resolve(r.m_collisionObject, index);
    // Returning the unchanged closest fraction drops this hit without shortening the ray for those
    // behind it.
    if (!c || !c->registered) return m_closestHitFraction;
    if (!only) {
      int layer = c->collider->gameObject()->layer;
      // The range check comes first because shifting by a negative count or by 32 or more is
      // undefined. A mask of 5 accepts layers 0 and 2: 5 >> 2 is 1, whose low bit is set, while 5
      // >> 1 is 2, whose low bit is not.
      if (layer < 0 || layer >= 32 || !((static_cast<uint32_t>(layerMask) >> layer) & 1u))
        return m_closestHitFraction;
      if (c->collider->isTrigger && !triggers) return m_closestHitFraction;
    }
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    hits.push_back({static_cast<float>(r.m_hitFraction), c, FromBt(n.normalized())});
    return m_closestHitFraction;  // keep going: we want every hit
  }
};

// Returns the hits nearest first. Pass `sync` as false only after calling SyncAll, or the ray
// meets colliders at stale poses.
std::vector<RaycastHit> CastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                int layerMask, bool triggers, bool sync = true) {
  std::vector<RaycastHit> out;
  float len = direction.magnitude();
  // Written as negated comparisons so that NaN, which fails every comparison, also returns no
  // hits.
  if (!(len > 0) || !(maxDistance > 0)) return out;
  Vector3 d = direction / len;
  // An infinite distance is cut here too, which keeps the end point finite. Fractions are relative
  // to this cut length: 0.25 of 10 is a hit at 2.5.
  float dist = std::min(maxDistance, kMaxRayLength);
  if (sync) SyncAll();
  btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
  AllHits cb(layerMask, triggers);
  world().dyn.rayTest(from, to, cb);
  // Bullet does not report hits in order of distance, and callers take front() as the nearest.
  // Equal fractions keep the order in which they were reported.
  std::stable_sort(
      cb.hits.begin(), cb.hits.end(),
      [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  for (auto& h : cb.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * dist;
    hit.point = origin + d * hit.distance;
    hit.normal = h.normal;
    hit.collider = h.collider->collider;
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = hit.collider->transform();
    out.push_back(hit);
  }
  return out;
}

}  // namespace

// On a miss `hit` is left as the caller had it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, bool hitTriggers) {
  auto all = CastAll(origin, direction, maxDistance, layerMask, hitTriggers);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, bool hitTriggers) {
  RaycastHit h;
  return Raycast(origin, direction, h, maxDistance, layerMask, hitTriggers);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  RaycastHit h;
  return Raycast(ray.origin, ray.direction, h, maxDistance, layerMask, hitTriggers);
}
// Syncs once for the whole batch rather than per ray. Both outputs are resized to match `rays`,
// and a ray that misses leaves a default RaycastHit and a 0 at its index. The result is the number
// of rays that hit something.
int Physics::RaycastEach(const std::vector<Ray>& rays, std::vector<RaycastHit>& hits,
                         std::vector<char>& hit, float maxDistance, int layerMask,
                         bool hitTriggers) {
  hits.assign(rays.size(), RaycastHit());
  hit.assign(rays.size(), 0);
  if (rays.empty()) return 0;
  SyncAll();
  int found = 0;
  for (size_t i = 0; i < rays.size(); ++i) {
    auto all = CastAll(rays[i].origin, rays[i].direction, maxDistance, layerMask, hitTriggers,
                       /*sync=*/false);
    if (all.empty()) continue;
    hits[i] = all.front();
    hit[i] = 1;
    ++found;
  }
  return found;
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  return CastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers) {
  return CastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

// Builds a temporary shape from the collider's present fields and transform and tests it alone,
// without the world. It therefore needs no SyncAll, and neither layer, trigger flag nor
// registration affects the answer.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float len = ray.direction.magnitude();
  if (!(len > 0) || !(maxDistance > 0)) return false;
  Vector3 d = ray.direction / len;
  float dist = std::min(maxDistance, kMaxRayLength);
  ShapeSpec made = MakeShape(this);
  btCollisionObject obj;
  // The object keeps only a raw pointer to the shape, so `made` has to outlive the cast.
  obj.setCollisionShape(made.shape.get());
  btTransform pose = WorldPoseOf(this, made.offset);
  obj.setWorldTransform(pose);
  // A local impl carries the collider through AllHits, and `registered` is set because
  // unregistered hits are dropped.
  ColliderImpl self;
  self.collider = const_cast<Collider*>(this);
  self.registered = true;
  AllHits cb(-1, true);
  cb.only = &self;
  btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + d * dist));
  btCollisionWorld::rayTestSingle(from, to, &obj, made.shape.get(), pose, cb);
  if (cb.hits.empty()) return false;
  // One shape can report several hits, so the nearest is picked; a full sort is not needed for one
  // result.
  auto best = std::min_element(
      cb.hits.begin(), cb.hits.end(),
      [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
  hit = RaycastHit();
  hit.distance = best->fraction * dist;
  hit.point = ray.origin + d * hit.distance;
  hit.normal = best->normal;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attachedRigidbody();
  hit.transform = transform();
  return true;
}
