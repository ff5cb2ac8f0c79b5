#pragma once
// What the Bullet world's files share: the impls behind colliders and bodies, the world and its
// state. Only the bullet_*.cpp files include this; every Bullet type stays behind them.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

struct RigidbodyImpl;

namespace bullet_detail {

// What a collision object's user pointer is.
constexpr int kColliderOwner = 1;
constexpr int kBodyOwner = 2;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q.normalized()), ToBt(p));
}
inline btTransform ObjectPose(const Transform* t) { return Pose(t->position(), t->rotation()); }
inline btTransform WorldPoseOf(const Collider* c, const btTransform& offset) {
  return ObjectPose(c->transform()) * offset;
}

/// A collider's shape, trigger flag, layer and pose on its body: a change rebuilds it.
using Signature = std::array<float, 21>;

}  // namespace bullet_detail

struct ColliderImpl {
  Collider* collider = nullptr;
  Ref<Rigidbody> attached;  // attachedRigidbody() as of hierarchyVersion `attachedAt`
  uint64_t attachedAt = 0;
  bool registered = false;  // enabled on an active object
  bool built = false;
  bullet_detail::Signature sig{};
  RigidbodyImpl* body = nullptr;  // the body it belongs to (solid child or riding trigger)
  bool solidChild = false;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // shape centre in the collider's object frame
  btTransform rel = btTransform::getIdentity();     // collider's object in the body's frame
  std::unique_ptr<btCollisionObject> object;        // static colliders and triggers
  bool inWorld = false;
  bool parked = false;  // switched off with its object kept out of the world
  btTransform lastPose = btTransform::getIdentity();
  // The object's world position and rotation `lastPose` was made from: while they stay the
  // same bit for bit, the pose is not rebuilt.
  bool poseCached = false;
  Vector3 posedAt;
  Quaternion posedRot;
  // Placement versions of the collider's and its body's transforms when `posedAt` and
  // `placed` were last taken: while both stay, neither is derived again.
  uint64_t posedVersion = 0;
  uint64_t placedVersion = 0, placedBodyVersion = 0;
  const RigidbodyImpl* placedBody = nullptr;
  bullet_detail::Signature placed{};  // scale and pose-on-body parts of the last signature
  btTransform placedRel = btTransform::getIdentity();
};

struct RigidbodyImpl {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderImpl*> children;  // solid colliders, in compound child order
  std::vector<ColliderImpl*> attached;  // every collider that belongs to this body
  bool inWorld = false;
  bool dirty = true;        // compound needs rebuilding
  bool paramsDirty = true;  // mass, inertia and flags need applying
  bool posed = false;       // has taken its pose from the transform once
  bool kinematic = false;   // as applied
  int layer = 0;            // as applied
  float mass = -1;
  int constraints = -1;
  bool written = false;
  Vector3 writtenPos;
  Quaternion writtenRot;
  uint64_t writtenVersion = 0;  // the transform's placement version as written or placed
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  Vector3 preVelocity;
  // The drags and step the damping was last worked out for (NaN: not yet).
  float dampedDrag = NAN, dampedAngularDrag = NAN, dampedDt = NAN;
};

namespace bullet_detail {

struct PairKey {
  int a, b;  // instance ids, a < b
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct Pair {
  Ref<Collider> a, b;
  bool trigger = false;
  bool seen = false;
  bool notified[2] = {false, false};
  int steps = 0;                       // steps the pair has been touching
  std::vector<ContactPoint> contacts;  // from a's side
  Vector3 velA, velB;
};

struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's pools of contact manifolds and pair algorithms, for a scene of `objects` colliders
/// and bodies: room for every pair of a few of them touching at once. A full pool is not a
/// limit (the dispatcher then allocates one by one), only slower.
btDefaultCollisionConstructionInfo PoolsFor(size_t objects);

// The step refreshes the boxes of bodies only: SyncAll refreshes a collider without a body
// whenever its pose changes, so the step would find the same box for it every time.
struct DynamicsWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

struct World {
  LayerFilter filter;  // first: the pair cache may consult it while the rest is torn down
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  explicit World(const btDefaultCollisionConstructionInfo& pools) : config(pools) {
    dyn.getPairCache()->setOverlapFilterCallback(&filter);
    dyn.setGravity(ToBt(Physics::gravity));
  }
};

struct State {
  std::unique_ptr<World> world;
  std::vector<ColliderImpl*> colliders;  // registered
  std::vector<RigidbodyImpl*> bodies;    // every live impl
  std::vector<ConstantForce*> forces;
  std::array<uint32_t, Physics::kLayerCount> matrix;
  bool matrixDirty = false;
  std::map<PairKey, Pair> pairs;
  bool hooks = false;
  State() { matrix.fill(0xffffffffu); }
};

State& state();
/// The world, made on first use.
World& world();

template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The world (bullet_world.cpp).
bool LayersCollide(int a, int b);
/// The collider behind a collision object (`index`: the child shape of a compound body).
ColliderImpl* Resolve(const btCollisionObject* o, int index);
void RemoveObject(ColliderImpl* c);
void RemoveBody(RigidbodyImpl* b);
/// Transforms into the world: membership, shapes, poses.
void SyncAll();
/// Poses of the bodies that moved in the step into their transforms.
void WriteBack();

// Shapes (bullet_shapes.cpp).
struct ShapeSpec {
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();
};
ShapeSpec MakeShape(const Collider* c);
/// The parts of a signature from the collider's own fields, and from the transforms (scale and
/// the pose on its body).
void SignFields(const Collider* c, Signature& g);
void SignPlacement(const Collider* c, const btTransform& rel, Signature& g);
void Build(ColliderImpl* c, RigidbodyImpl* body, const Signature& sig);
void Unbuild(ColliderImpl* c);
/// A collider of no body whose scale alone changed, nothing touching it, takes its new shape in
/// place (as Build would make it) and stays in the world; false when it must be built again.
bool Reshape(ColliderImpl* c, const Signature& sig);

// Bodies (bullet_bodies.cpp).
void RebuildCompound(RigidbodyImpl* b);
void ApplyParams(RigidbodyImpl* b);
/// Places the body where its transform now is, as code asked, keeping its velocity.
void Teleport(Rigidbody* rb, RigidbodyImpl* b, const btTransform& pose);
/// The body's pose into its transform, remembered so a later move by code can be told apart.
void WritePose(RigidbodyImpl* b, const btTransform& pose);
void ApplyConstantForces();

// Wheel colliders (bullet_vehicles.cpp).
/// Builds, rebuilds or drops each chassis's vehicle and hands it the wheels' settings.
void SyncVehicles();
/// The step's contacts and spin into the wheels.
void ReadWheels(float dt);
/// Forgets the vehicle on a body that is going away.
void DropVehicleOf(RigidbodyImpl* b);

// Contacts (bullet_contacts.cpp).
void ProcessContacts();
/// Sends exits for every pair of a collider that leaves the world.
void DropPairsOf(Collider* c);

}  // namespace bullet_detail
