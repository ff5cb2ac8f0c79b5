// The 3D physics world on Bullet: bodies, colliders, the step, contacts and ray casts.
// Every Bullet type stays in this file.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"

namespace {

constexpr int kColliderOwner = 1;
constexpr int kBodyOwner = 2;
// Rays longer than this lose precision in Bullet's fractions; nothing in a scene is that far.
constexpr float kMaxRayLength = 1e5f;
// Solid pairs count as touching within this gap, so resting contacts do not flicker.
constexpr float kContactOffset = 0.01f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q.normalized()), ToBt(p));
}

bool Moved(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() > 1e-12f; }
bool Turned(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) < 1.0f - 1e-7f;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet scales linear damping as (1 - d)^dt; the engine's drag divides by (1 + drag * dt).
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace

// --- impls -----------------------------------------------------------------------------------

using Signature = std::array<float, 21>;

struct ColliderImpl {
  Collider* collider = nullptr;
  Ref<Rigidbody> attached;  // attachedRigidbody() as of hierarchyVersion `attachedAt`
  uint64_t attachedAt = 0;
  bool registered = false;  // enabled on an active object
  bool built = false;
  Signature sig{};
  RigidbodyImpl* body = nullptr;  // the body it belongs to (solid child or riding trigger)
  bool solidChild = false;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // shape centre in the collider's object frame
  btTransform rel = btTransform::getIdentity();     // collider's object in the body's frame
  std::unique_ptr<btCollisionObject> object;        // static colliders and triggers
  bool inWorld = false;
  btTransform lastPose = btTransform::getIdentity();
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
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  Vector3 preVelocity;
};

namespace {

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

struct World {
  LayerFilter filter;  // first: the pair cache may consult it while the rest is torn down
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  World() {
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

State& state() {
  static State s;
  return s;
}

World& world() {
  auto& s = state();
  if (!s.world) s.world = std::make_unique<World>();
  return *s.world;
}

template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// What the pair filter needs to know about a collision object.
struct Owner {
  RigidbodyImpl* body = nullptr;
  ColliderImpl* collider = nullptr;
  bool trigger = false;
  bool dynamic = false;
  bool empty = false;
  int layer = 0;
};

Owner Describe(const btCollisionObject* o) {
  Owner w;
  if (o->getUserIndex() == kColliderOwner) {
    auto* c = static_cast<ColliderImpl*>(o->getUserPointer());
    w.collider = c;
    w.body = c->body;
    w.trigger = c->collider->isTrigger;
    w.dynamic = c->body && !c->body->kinematic;
    w.layer = c->collider->gameObject()->layer;
  } else if (o->getUserIndex() == kBodyOwner) {
    auto* b = static_cast<RigidbodyImpl*>(o->getUserPointer());
    w.body = b;
    w.dynamic = !b->kinematic;
    w.empty = b->children.empty();
    w.layer = b->layer;
  } else {
    w.empty = true;
  }
  return w;
}

bool LayersCollide(int a, int b) {
  if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return true;
  return (state().matrix[a] >> b) & 1u;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Owner a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
  Owner b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (a.empty || b.empty) return false;
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  if (a.trigger || b.trigger) return true;  // triggers report whatever the layers
  if (!a.dynamic && !b.dynamic) return false;
  return LayersCollide(a.layer, b.layer);
}

ColliderImpl* Resolve(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kColliderOwner) return static_cast<ColliderImpl*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyOwner) {
    auto* b = static_cast<RigidbodyImpl*>(o->getUserPointer());
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[index];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}

// --- shapes ----------------------------------------------------------------------------------

struct ShapeSpec {
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();
};

ShapeSpec MakeShape(const Collider* c) {
  Vector3 s = Abs(c->transform()->lossyScale());
  ShapeSpec out;
  Vector3 center;
  switch (c->shapeType()) {
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      Vector3 half = Vector3::Scale(Abs(b->size), s) * 0.5f;
      half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
      out.shape = std::make_unique<btBoxShape>(ToBt(half));
      center = b->center;
      break;
    }
    case ColliderShape::Sphere: {
      auto* sp = static_cast<const SphereCollider*>(c);
      float r = std::max(1e-4f, std::fabs(sp->radius) * std::max(s.x, std::max(s.y, s.z)));
      out.shape = std::make_unique<btSphereShape>(r);
      center = sp->center;
      break;
    }
    case ColliderShape::Capsule: {
      auto* cp = static_cast<const CapsuleCollider*>(c);
      int axis = std::clamp(cp->direction, 0, 2);
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0   ? std::max(s.y, s.z)
                     : axis == 1 ? std::max(s.x, s.z)
                                 : std::max(s.x, s.y);
      float r = std::max(1e-4f, std::fabs(cp->radius) * across);
      float h = std::max(0.0f, std::fabs(cp->height) * along - 2 * r);
      if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, h);
      else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      center = cp->center;
      break;
    }
  }
  out.offset.setOrigin(ToBt(Vector3::Scale(center, c->transform()->lossyScale())));
  return out;
}

Signature SignatureOf(const Collider* c, const btTransform& rel) {
  Signature g{};
  Vector3 s = c->transform()->lossyScale();
  g[0] = static_cast<float>(c->shapeType());
  Vector3 center, p;
  switch (c->shapeType()) {
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      center = b->center;
      p = b->size;
      break;
    }
    case ColliderShape::Sphere: {
      auto* sp = static_cast<const SphereCollider*>(c);
      center = sp->center;
      p = {sp->radius, 0, 0};
      break;
    }
    case ColliderShape::Capsule: {
      auto* cp = static_cast<const CapsuleCollider*>(c);
      center = cp->center;
      p = {cp->radius, cp->height, static_cast<float>(cp->direction)};
      break;
    }
  }
  float v[] = {center.x,
               center.y,
               center.z,
               p.x,
               p.y,
               p.z,
               s.x,
               s.y,
               s.z,
               c->isTrigger ? 1.0f : 0.0f,
               static_cast<float>(c->gameObject()->layer)};
  std::copy(std::begin(v), std::end(v), g.begin() + 1);
  btVector3 o = rel.getOrigin();
  btQuaternion q = rel.getRotation();
  float r[] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w()};
  std::copy(std::begin(r), std::end(r), g.begin() + 12);
  // Whole-float compare: a tiny wobble of a child's relative pose should not rebuild.
  for (int i = 12; i < 21; ++i) g[i] = std::round(g[i] * 1e5f) / 1e5f;
  return g;
}

btTransform ObjectPose(const Transform* t) { return Pose(t->position(), t->rotation()); }

// --- world membership --------------------------------------------------------------------------

void RemoveObject(ColliderImpl* c) {
  if (c->inWorld && c->object) world().dyn.removeCollisionObject(c->object.get());
  c->inWorld = false;
}

void RemoveBody(RigidbodyImpl* b) {
  if (b->inWorld) world().dyn.removeRigidBody(b->body.get());
  b->inWorld = false;
}

void DetachFromBody(ColliderImpl* c) {
  if (!c->body) return;
  RigidbodyImpl* b = c->body;
  if (c->solidChild) {
    // Out of the world until rebuilt, so nothing in it still points at the shape.
    RemoveBody(b);
    Erase(b->children, c);
    b->dirty = true;
  }
  Erase(b->attached, c);
  c->body = nullptr;
  c->solidChild = false;
}

void Unbuild(ColliderImpl* c) {
  RemoveObject(c);
  DetachFromBody(c);
  c->object.reset();
  c->shape.reset();
  c->built = false;
}

void Build(ColliderImpl* c, RigidbodyImpl* body, const Signature& sig) {
  Unbuild(c);
  Collider* col = c->collider;
  ShapeSpec made = MakeShape(col);
  c->shape = std::move(made.shape);
  c->offset = made.offset;
  c->sig = sig;
  c->built = true;
  c->body = body;
  if (body) body->attached.push_back(c);
  if (body && !col->isTrigger) {
    c->solidChild = true;
    body->children.push_back(c);
    body->dirty = true;
    return;
  }
  c->object = std::make_unique<btCollisionObject>();
  c->object->setCollisionShape(c->shape.get());
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (col->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c->object->setCollisionFlags(flags);
  if (body) c->object->setActivationState(DISABLE_DEACTIVATION);
  c->object->setUserIndex(kColliderOwner);
  c->object->setUserPointer(c);
  c->lastPose = ObjectPose(col->transform()) * c->offset;
  c->object->setWorldTransform(c->lastPose);
  c->object->setInterpolationWorldTransform(c->lastPose);
  world().dyn.addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
  c->inWorld = true;
}

RigidbodyImpl* MakeBodyImpl(Rigidbody* rb) {
  auto* b = new RigidbodyImpl();
  b->rb = rb;
  b->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(),
                                                btVector3(0.1f, 0.1f, 0.1f));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserIndex(kBodyOwner);
  b->body->setUserPointer(b);
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->body->setWorldTransform(ObjectPose(rb->transform()));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  state().bodies.push_back(b);
  physics_detail::EnsureHooks();
  return b;
}

void FreeBodyImpl(RigidbodyImpl* b) {
  auto& s = state();
  for (ColliderImpl* c : std::vector<ColliderImpl*>(b->attached)) Unbuild(c);
  RemoveBody(b);
  Erase(s.bodies, b);
  delete b;
}

// One solid collider whose shape sits on the body's origin: the body uses that shape bare.
bool LoneCentredChild(const RigidbodyImpl* b) {
  return b->children.size() == 1 &&
         b->children[0]->rel * b->children[0]->offset == btTransform::getIdentity();
}

void RebuildCompound(RigidbodyImpl* b) {
  RemoveBody(b);
  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderImpl* c : b->children) compound->addChildShape(c->rel * c->offset, c->shape.get());
  // Bullet sweeps (continuous collision) only convex shapes: a lone centred collider goes in bare.
  if (LoneCentredChild(b))
    b->body->setCollisionShape(b->children[0]->shape.get());
  else
    b->body->setCollisionShape(compound.get());
  b->compound = std::move(compound);
  b->dirty = false;
  b->paramsDirty = true;
}

void ApplyParams(RigidbodyImpl* b) {
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  int layer = rb->gameObject()->layer;
  if (rb->isKinematic != b->kinematic || layer != b->layer) {
    RemoveBody(b);  // flags and filtering are read when the body joins the world
    b->paramsDirty = true;
  }
  int constraints = static_cast<int>(rb->effectiveConstraints());
  if (b->paramsDirty || rb->mass != b->mass) {
    b->kinematic = rb->isKinematic;
    b->layer = layer;
    b->mass = rb->mass;
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b->children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b->kinematic) {
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      btScalar m = std::max(rb->mass, 1e-7f);
      btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
      if (LoneCentredChild(b))
        b->children[0]->shape->calculateLocalInertia(m, inertia);
      else if (!b->children.empty())
        b->compound->calculateLocalInertia(m, inertia);
      body->setCollisionFlags(flags);
      body->setMassProps(m, inertia);
      body->updateInertiaTensor();
      if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
      body->activate(true);
      // Sweep fast bodies so they cannot pass through thin colliders in one step.
      btVector3 mn, mx;
      if (!b->children.empty()) {
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        float r = std::min(half.x(), std::min(half.y(), half.z()));
        body->setCcdMotionThreshold(r);
        body->setCcdSweptSphereRadius(r * 0.9f);
      }
    }
    b->paramsDirty = false;
    b->constraints = -1;
  }
  if (constraints != b->constraints) {
    b->constraints = constraints;
    auto on = [constraints](RigidbodyConstraints f) {
      return (constraints & static_cast<int>(f)) ? 0.0f : 1.0f;
    };
    body->setLinearFactor(btVector3(on(RigidbodyConstraints::FreezePositionX),
                                    on(RigidbodyConstraints::FreezePositionY),
                                    on(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(on(RigidbodyConstraints::FreezeRotationX),
                                     on(RigidbodyConstraints::FreezeRotationY),
                                     on(RigidbodyConstraints::FreezeRotationZ)));
  }
  if (constraints != 0) {
    // Velocities set directly bypass the factors; frozen axes stay still.
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
  }
  float dt = Time::fixedDeltaTime;
  body->setDamping(DampingFor(rb->drag, dt), DampingFor(rb->angularDrag, dt));
}

// Places the body where its transform now is, as code asked, keeping its velocity.
void Teleport(Rigidbody* rb, RigidbodyImpl* b, const btTransform& pose) {
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  b->posed = b->written = true;
  b->writtenPos = rb->transform()->position();
  b->writtenRot = rb->transform()->rotation();
  if (!rb->isKinematic) b->body->activate(true);
}

// The body's pose into its transform, remembered so a later move by code can be told apart.
void WritePose(RigidbodyImpl* b, const btTransform& pose) {
  Transform* t = b->rb->transform();
  t->SetPosition(FromBt(pose.getOrigin()));
  t->SetRotation(FromBt(pose.getRotation()));
  b->writtenPos = t->position();
  b->writtenRot = t->rotation();
  b->written = true;
}

// Transforms into the world: membership, shapes, poses.
void SyncAll() {
  auto& s = state();
  World& w = world();
  w.dyn.setGravity(ToBt(Physics::gravity));
  if (s.matrixDirty) {
    // Pairs are filtered when they form: take everything out so they form again.
    for (ColliderImpl* c : s.colliders) RemoveObject(c);
    for (RigidbodyImpl* b : s.bodies) RemoveBody(b);
    s.matrixDirty = false;
  }
  for (ColliderImpl* c : std::vector<ColliderImpl*>(s.colliders)) {
    Collider* col = c->collider;
    if (c->attachedAt != Engine::hierarchyVersion) {
      c->attached = col->attachedRigidbody();
      c->attachedAt = Engine::hierarchyVersion;
    }
    Rigidbody* rb = c->attached.get();
    RigidbodyImpl* want = rb && !rb->IsDestroying() ? rb->impl() : nullptr;
    btTransform rel = btTransform::getIdentity();
    if (want && rb->gameObject() != col->gameObject())
      rel = ObjectPose(rb->transform()).inverse() * ObjectPose(col->transform());
    Signature sig = SignatureOf(col, rel);
    if (!c->built || want != c->body || sig != c->sig) {
      c->rel = rel;
      Build(c, want, sig);
    }
    if (c->object) {
      btTransform pose = ObjectPose(col->transform()) * c->offset;
      if (!(pose == c->lastPose)) {
        c->lastPose = pose;
        c->object->setWorldTransform(pose);
        if (c->inWorld) w.dyn.updateSingleAabb(c->object.get());  // ray casts read the broadphase
      }
      if (!c->inWorld) {
        w.dyn.addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        c->inWorld = true;
      }
    }
  }
  for (RigidbodyImpl* b : s.bodies) {
    Rigidbody* rb = b->rb;
    if (rb->IsDestroying() || !rb->gameObject()->activeInHierarchy()) {
      RemoveBody(b);
      continue;
    }
    if (b->dirty) RebuildCompound(b);
    ApplyParams(b);
    btRigidBody* body = b->body.get();
    bool placed = !b->inWorld;
    Transform* t = rb->transform();
    Vector3 tp = t->position();
    Quaternion tr = t->rotation();
    if (!b->posed || !b->written || Moved(tp, b->writtenPos) || Turned(tr, b->writtenRot)) {
      // Placed by code (or first seen).
      Teleport(rb, b, Pose(tp, tr));
      placed = true;
    }
    if (b->hasMovePos || b->hasMoveRot) {
      placed = true;
      btTransform pose = body->getWorldTransform();
      if (b->hasMovePos) pose.setOrigin(ToBt(b->movePos));
      if (b->hasMoveRot) pose.setRotation(ToBt(b->moveRot.normalized()));
      body->setWorldTransform(pose);
      if (!b->kinematic) {
        body->setInterpolationWorldTransform(pose);
        b->hasMovePos = b->hasMoveRot = false;
        WritePose(b, pose);
      }
    }
    if (!b->inWorld) {
      w.dyn.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      b->inWorld = true;
      if (b->kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    }
    body->setGravity(rb->useGravity && !b->kinematic ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    if (placed) w.dyn.updateSingleAabb(body);  // ray casts between steps read the broadphase
  }
}

void WriteBack() {
  for (RigidbodyImpl* b : state().bodies) {
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    bool moved = b->kinematic ? (b->hasMovePos || b->hasMoveRot) : body->isActive();
    b->hasMovePos = b->hasMoveRot = false;
    if (!moved) continue;
    WritePose(b, body->getWorldTransform());
  }
}

// --- contacts ----------------------------------------------------------------------------------

Vector3 VelocityOf(const ColliderImpl* c) { return c->body ? c->body->preVelocity : Vector3(); }

Collision MakeCollision(Collider* self, Collider* other, const Pair& p, bool sideA) {
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = col.gameObject->transform();
  col.relativeVelocity = sideA ? p.velB - p.velA : p.velA - p.velB;
  col.contacts.reserve(p.contacts.size());
  for (const ContactPoint& cp : p.contacts) {
    ContactPoint c = cp;
    if (!sideA) c.normal = -c.normal;
    c.thisCollider = self;
    c.otherCollider = other;
    col.contacts.push_back(c);
  }
  return col;
}

std::vector<Ref<Behaviour>> Recipients(Collider* c) {
  std::vector<Ref<Behaviour>> out;
  physics_detail::AddBehaviours(c->gameObject(), out);
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
    physics_detail::AddBehaviours(rb->gameObject(), out);
  return out;
}

enum class Phase { Enter, Stay, Exit };

// In Phase order.
constexpr physics_detail::Hook<Collider*> kTriggerHooks[] = {
    {"OnTriggerEnter", &Behaviour::OnTriggerEnter},
    {"OnTriggerStay", &Behaviour::OnTriggerStay},
    {"OnTriggerExit", &Behaviour::OnTriggerExit}};
constexpr physics_detail::Hook<const Collision&> kCollisionHooks[] = {
    {"OnCollisionEnter", &Behaviour::OnCollisionEnter},
    {"OnCollisionStay", &Behaviour::OnCollisionStay},
    {"OnCollisionExit", &Behaviour::OnCollisionExit}};

void DeliverSide(Pair& p, int side, Phase phase) {
  Collider* self = side == 0 ? p.a.get() : p.b.get();
  Collider* other = side == 0 ? p.b.get() : p.a.get();
  if (!self || !other) return;
  if (phase == Phase::Enter) p.notified[side] = true;
  if (phase != Phase::Enter && !p.notified[side]) return;
  if (phase == Phase::Exit) p.notified[side] = false;
  auto recipients = Recipients(self);
  Ref<Collider> otherRef(other);
  auto alive = [&otherRef] { return static_cast<bool>(otherRef); };
  if (p.trigger) {
    const auto& h = kTriggerHooks[static_cast<int>(phase)];
    physics_detail::Deliver(
        recipients, h.name, [&h, &otherRef](Behaviour* b) { (b->*h.call)(otherRef.get()); }, alive);
    return;
  }
  Collision col = MakeCollision(self, other, p, side == 0);
  const auto& h = kCollisionHooks[static_cast<int>(phase)];
  physics_detail::Deliver(
      recipients, h.name, [&h, &col](Behaviour* b) { (b->*h.call)(col); }, alive);
}

void DeliverPair(const PairKey& key, Phase phase) {
  auto& pairs = state().pairs;
  for (int side = 0; side < 2; ++side) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return;  // a callback took one of them away (its exits are sent)
    DeliverSide(it->second, side, phase);
  }
}

void DeliverExit(Pair& p) {
  for (int side = 0; side < 2; ++side) DeliverSide(p, side, Phase::Exit);
}

bool WantsEvents(const ColliderImpl* a, const ColliderImpl* b, bool trigger) {
  if (a->body && a->body == b->body) return false;
  if (trigger) return a->body || b->body;
  return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

void ProcessContacts() {
  auto& s = state();
  World& w = world();
  for (auto& [k, p] : s.pairs) {
    p.seen = false;
    p.contacts.clear();
  }
  int n = w.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderImpl* c0 = Resolve(o0, pt.m_index0);
      ColliderImpl* c1 = Resolve(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->registered || !c1->registered) continue;
      bool trigger = c0->collider->isTrigger || c1->collider->isTrigger;
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (!WantsEvents(c0, c1, trigger)) continue;
      int id0 = c0->collider->GetInstanceID(), id1 = c1->collider->GetInstanceID();
      bool swap = id1 < id0;
      ColliderImpl* ca = swap ? c1 : c0;
      ColliderImpl* cb = swap ? c0 : c1;
      PairKey key{std::min(id0, id1), std::max(id0, id1)};
      auto [it, fresh] = s.pairs.try_emplace(key);
      Pair& p = it->second;
      if (fresh) {
        p.a = ca->collider;
        p.b = cb->collider;
      }
      p.trigger = trigger;
      if (!p.seen) {
        p.velA = VelocityOf(ca);
        p.velB = VelocityOf(cb);
      }
      p.seen = true;
      if (!trigger) {
        // Bullet's normal points from body 1 to body 0; ours from b towards a.
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        if (swap) normal = -normal;
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.separation = pt.getDistance();
        p.contacts.push_back(cp);
      }
    }
  }
  std::vector<PairKey> enters, stays;
  std::vector<Pair> exits;
  for (auto it = s.pairs.begin(); it != s.pairs.end();) {
    Pair& p = it->second;
    if (!p.seen || !p.a || !p.b) {
      exits.push_back(std::move(p));
      it = s.pairs.erase(it);
      continue;
    }
    (p.steps++ == 0 ? enters : stays).push_back(it->first);
    ++it;
  }
  for (auto& k : enters) DeliverPair(k, Phase::Enter);
  for (auto& k : stays) DeliverPair(k, Phase::Stay);
  for (auto& p : exits) DeliverExit(p);
}

// Sends exits for every pair of a collider that leaves the world.
void DropPairsOf(Collider* c) {
  auto& pairs = state().pairs;
  int id = c->GetInstanceID();
  std::vector<Pair> gone;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.a == id || it->first.b == id) {
      gone.push_back(std::move(it->second));
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : gone) DeliverExit(p);
}

void ApplyConstantForces() {
  for (ConstantForce* f : std::vector<ConstantForce*>(state().forces)) {
    if (!f->isActiveAndEnabled()) continue;
    Rigidbody* rb = f->GetComponent<Rigidbody>();
    if (!rb) continue;
    if (f->force.sqrMagnitude() > 0) rb->AddForce(f->force);
    if (f->relativeForce.sqrMagnitude() > 0) rb->AddRelativeForce(f->relativeForce);
    if (f->torque.sqrMagnitude() > 0) rb->AddTorque(f->torque);
    if (f->relativeTorque.sqrMagnitude() > 0) rb->AddRelativeTorque(f->relativeTorque);
  }
}

// --- ray casts ---------------------------------------------------------------------------------

struct RayHitRecord {
  float fraction;
  ColliderImpl* collider;
  Vector3 normal;
};

struct AllHits : btCollisionWorld::RayResultCallback {
  int layerMask;
  bool triggers;
  const ColliderImpl* only = nullptr;
  std::vector<RayHitRecord> hits;
  AllHits(int mask, bool t) : layerMask(mask), triggers(t) {}
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderImpl* c = only ? const_cast<ColliderImpl*>(only) : Resolve(r.m_collisionObject, index);
    if (!c || !c->registered) return m_closestHitFraction;
    if (!only) {
      int layer = c->collider->gameObject()->layer;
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

std::vector<RaycastHit> CastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                int layerMask, bool triggers) {
  std::vector<RaycastHit> out;
  float len = direction.magnitude();
  if (!(len > 0) || !(maxDistance > 0)) return out;
  Vector3 d = direction / len;
  float dist = std::min(maxDistance, kMaxRayLength);
  SyncAll();
  btVector3 from = ToBt(origin), to = ToBt(origin + d * dist);
  AllHits cb(layerMask, triggers);
  world().dyn.rayTest(from, to, cb);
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

// --- Physics -----------------------------------------------------------------------------------

namespace physics_detail {

bool CanReceive(const Behaviour* b) {
  return b && engine_detail::ComponentLifecycle::Of(b).awoken && !b->IsDestroying() &&
         b->gameObject() && b->gameObject()->activeInHierarchy();
}

void AddBehaviours(GameObject* go, std::vector<Ref<Behaviour>>& out) {
  for (auto& c : go->components())
    if (c->IsBehaviour() && !c->IsDestroying()) out.emplace_back(static_cast<Behaviour*>(c.get()));
}

void EnsureHooks() {
  auto& s = state();
  if (s.hooks) return;
  s.hooks = true;
  // Frame hooks outlive Engine::Reset, so these are added once per process.
  Engine::AddFrameHook(FramePhase::FixedStep, [] {
    if (Physics::autoSimulation) Physics::Simulate(Time::fixedDeltaTime);
  });
  Engine::AddFrameHook(FramePhase::PreUpdate, [] { PointerPass(); });
}

}  // namespace physics_detail

void Physics::Simulate(float dt) {
  auto& s = state();
  if (!s.bodies.empty() || !s.colliders.empty()) {
    ApplyConstantForces();
    SyncAll();
    for (RigidbodyImpl* b : s.bodies) b->preVelocity = FromBt(b->body->getLinearVelocity());
    if (dt > 0) world().dyn.stepSimulation(dt, 0, dt);
    WriteBack();
    ProcessContacts();
  }
  physics_detail::Step2D(dt);
}

void Physics::SyncTransforms() { SyncAll(); }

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
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  return CastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers) {
  return CastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

namespace {
void CheckLayer(int l) {
  if (l < 0 || l >= Physics::kLayerCount)
    throw IndexError("Layer " + std::to_string(l) + " is out of range (0 to 31)");
}
}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckLayer(a);
  CheckLayer(b);
  auto& s = state();
  auto set = [&](int x, int y) {
    if (ignore)
      s.matrix[x] &= ~(1u << y);
    else
      s.matrix[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  s.matrixDirty = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  CheckLayer(a);
  CheckLayer(b);
  return !LayersCollide(a, b);
}

int Physics::GetLayerCollisionMask(int layer) {
  CheckLayer(layer);
  return static_cast<int>(state().matrix[layer]);
}

VLM_ON_RESET({
  auto& s = state();
  // Objects are gone by now; drop whatever is left without touching it.
  for (ColliderImpl* c : s.colliders) c->registered = false;
  s.colliders.clear();
  s.forces.clear();
  s.pairs.clear();
  if (s.bodies.empty()) {
    s.world.reset();
  }
  s.matrix.fill(0xffffffffu);
  s.matrixDirty = false;
  Physics::gravity = Vector3(0, -9.81f, 0);
  Physics::autoSimulation = true;
  Physics::queriesHitTriggers = true;
  physics_detail::ResetPointer();
  physics_detail::Reset2D();
});

// --- Collision ---------------------------------------------------------------------------------

const ContactPoint& Collision::GetContact(int i) const {
  if (i < 0 || i >= contactCount())
    throw IndexError("Contact index " + std::to_string(i) + " is out of range (" +
                     std::to_string(contactCount()) + " contacts)");
  return contacts[static_cast<size_t>(i)];
}

// --- Collider ----------------------------------------------------------------------------------

Collider::~Collider() {
  if (!impl_) return;
  if (impl_->registered) Erase(state().colliders, impl_);
  Unbuild(impl_);
  delete impl_;
  impl_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
  if (!impl_) {
    impl_ = new ColliderImpl();
    impl_->collider = this;
  }
  if (!impl_->registered) {
    impl_->registered = true;
    state().colliders.push_back(impl_);
  }
  physics_detail::EnsureHooks();
}

void Collider::OnDisable() {
  if (!impl_ || !impl_->registered) return;
  impl_->registered = false;
  Erase(state().colliders, impl_);
  Unbuild(impl_);
  DropPairsOf(this);
}

void Collider::OnDestroy() { OnDisable(); }

namespace {
btTransform WorldPoseOf(const Collider* c, const btTransform& offset) {
  return ObjectPose(c->transform()) * offset;
}
}  // namespace

Bounds Collider::bounds() const {
  ShapeSpec made = MakeShape(this);
  btVector3 mn, mx;
  made.shape->getAabb(WorldPoseOf(this, made.offset), mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float len = ray.direction.magnitude();
  if (!(len > 0) || !(maxDistance > 0)) return false;
  Vector3 d = ray.direction / len;
  float dist = std::min(maxDistance, kMaxRayLength);
  ShapeSpec made = MakeShape(this);
  btCollisionObject obj;
  obj.setCollisionShape(made.shape.get());
  btTransform pose = WorldPoseOf(this, made.offset);
  obj.setWorldTransform(pose);
  ColliderImpl self;
  self.collider = const_cast<Collider*>(this);
  self.registered = true;
  AllHits cb(-1, true);
  cb.only = &self;
  btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + d * dist));
  btCollisionWorld::rayTestSingle(from, to, &obj, made.shape.get(), pose, cb);
  if (cb.hits.empty()) return false;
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

VLM_REGISTER(Collider, Behaviour).Field("isTrigger", &Collider::isTrigger);
VLM_REGISTER(BoxCollider, Collider)
    .Field("center", &BoxCollider::center)
    .Field("size", &BoxCollider::size);
VLM_REGISTER(SphereCollider, Collider)
    .Field("center", &SphereCollider::center)
    .Field("radius", &SphereCollider::radius);
VLM_REGISTER(CapsuleCollider, Collider)
    .Field("center", &CapsuleCollider::center)
    .Field("radius", &CapsuleCollider::radius)
    .Field("height", &CapsuleCollider::height)
    .Field("direction", &CapsuleCollider::direction);

// --- Rigidbody ---------------------------------------------------------------------------------

Rigidbody::~Rigidbody() {
  if (impl_) FreeBodyImpl(impl_);
  impl_ = nullptr;
}

RigidbodyImpl* Rigidbody::impl() const {
  if (!impl_) impl_ = MakeBodyImpl(const_cast<Rigidbody*>(this));
  return impl_;
}

void Rigidbody::Awake() { impl(); }

void Rigidbody::OnDestroy() {
  if (impl_) FreeBodyImpl(impl_);
  impl_ = nullptr;
}

Vector3 Rigidbody::velocity() const { return FromBt(impl()->body->getLinearVelocity()); }
void Rigidbody::SetVelocity(const Vector3& v) {
  impl()->body->setLinearVelocity(ToBt(v));
  if (!isKinematic) impl()->body->activate(true);
}
Vector3 Rigidbody::angularVelocity() const { return FromBt(impl()->body->getAngularVelocity()); }
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  impl()->body->setAngularVelocity(ToBt(w));
  if (!isKinematic) impl()->body->activate(true);
}

Vector3 Rigidbody::position() const {
  auto* b = impl();
  if (!b->posed) return transform()->position();
  return FromBt(b->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  auto* b = impl();
  if (!b->posed) return transform()->rotation();
  return FromBt(b->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
  auto* b = impl();
  transform()->SetPosition(p);
  btTransform pose = b->body->getWorldTransform();
  pose.setOrigin(ToBt(p));
  if (!b->posed) pose.setRotation(ToBt(transform()->rotation()));
  Teleport(this, b, pose);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  auto* b = impl();
  transform()->SetRotation(q);
  btTransform pose = b->body->getWorldTransform();
  if (!b->posed) pose.setOrigin(ToBt(transform()->position()));
  pose.setRotation(ToBt(q.normalized()));
  Teleport(this, b, pose);
}

void Rigidbody::MovePosition(const Vector3& p) {
  auto* b = impl();
  b->hasMovePos = true;
  b->movePos = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  auto* b = impl();
  b->hasMoveRot = true;
  b->moveRot = q;
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (isKinematic) return;
  btRigidBody* body = impl()->body.get();
  float m = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: body->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse:
      body->setLinearVelocity(body->getLinearVelocity() + ToBt(f / m) * body->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + ToBt(f) * body->getLinearFactor());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic) return;
  RigidbodyImpl* b = impl();
  if (b->paramsDirty) ApplyParams(b);  // the inertia must be known for impulses
  btRigidBody* body = b->body.get();
  btVector3 tq = ToBt(t);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(tq); break;
    case ForceMode::Acceleration: {
      btVector3 inv = body->getInvInertiaDiagLocal();
      btMatrix3x3 basis = body->getWorldTransform().getBasis();
      btVector3 local = tq * basis;  // to body axes
      btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                       inv.z() > 0 ? local.z() / inv.z() : 0);
      body->applyTorque(basis * scaled);
      break;
    }
    case ForceMode::Impulse: body->applyTorqueImpulse(tq); break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + tq * body->getAngularFactor());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
  AddForce(f, mode);
  Vector3 r = worldPoint - position();
  AddTorque(Vector3::Cross(r, f), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - position());
}

void Rigidbody::Sleep() {
  if (isKinematic) return;
  btRigidBody* body = impl()->body.get();
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (!isKinematic) impl()->body->activate(true);
}
bool Rigidbody::IsSleeping() const { return !isKinematic && !impl()->body->isActive(); }

VLM_ENUM(ForceMode, Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2)
VLM_ENUM(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4,
         FreezePositionZ = 8, FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
         FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126)
VLM_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)

VLM_REGISTER(Rigidbody, Component)
    .Field("mass", &Rigidbody::mass)
    .Field("drag", &Rigidbody::drag)
    .Field("angularDrag", &Rigidbody::angularDrag)
    .Field("useGravity", &Rigidbody::useGravity)
    .Field("isKinematic", &Rigidbody::isKinematic)
    .Field("constraints", &Rigidbody::constraints)
    .Field("freezeRotation", &Rigidbody::freezeRotation)
    .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
    .Method("Sleep", &Rigidbody::Sleep)
    .Method("WakeUp", &Rigidbody::WakeUp);

// --- ConstantForce -----------------------------------------------------------------------------

void ConstantForce::OnEnable() {
  auto& f = state().forces;
  if (std::find(f.begin(), f.end(), this) == f.end()) f.push_back(this);
  physics_detail::EnsureHooks();
}

void ConstantForce::OnDisable() { Erase(state().forces, this); }

VLM_REGISTER(ConstantForce, Behaviour)
    .Field("force", &ConstantForce::force)
    .Field("relativeForce", &ConstantForce::relativeForce)
    .Field("torque", &ConstantForce::torque)
    .Field("relativeTorque", &ConstantForce::relativeTorque);
