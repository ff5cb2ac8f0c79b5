// The 3D physics world on Bullet: the step, what enters the world and how pairs are filtered,
// the layer matrix and the reset.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/physics_internal.h"

namespace bullet_detail {

namespace {

// Keeps the Bullet world in line with the components and runs the step. Physics::Simulate is the
// main path: SyncAll and SyncVehicles push shapes, poses and settings in, Bullet steps, then
// WriteBack and ReadWheels carry results out before contacts are processed. The parts share
// state(), which holds the collider and body lists, the layer matrix and the world that world()
// creates on first use. LayerFilter decides which pairs may form, and a changed matrix takes
// effect when SyncAll puts everything back into the world.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// The threshold is on the squared distance, so it stands for 1e-6 units.
bool Moved(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() > 1e-12f; }
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
bool Turned(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) < 1.0f - 1e-7f;
}

// What the pair filter needs to know about a collision object.
struct Owner {
  RigidbodyImpl* body = nullptr;
  ColliderImpl* collider = nullptr;
  bool trigger = false;
  bool dynamic = false;
  // Set for a body without solid children and for an object with no known owner; the filter gives
  // neither any pairs.
  bool empty = false;
  int layer = 0;
};

// The user index tells what the user pointer points to, so it is checked before the cast.
Owner Describe(const btCollisionObject* o) {
  Owner w;
  if (o->getUserIndex() == kColliderOwner) {
    auto* c = static_cast<ColliderImpl*>(o->getUserPointer());
    w.collider = c;
    w.body = c->body;
    w.trigger = c->collider->isTrigger;
    // A trigger on a simulated body counts as dynamic here, although its own Bullet object is
    // flagged kinematic.
    w.dynamic = c->body && !c->body->kinematic;
    w.layer = c->collider->gameObject()->layer;
  } else if (o->getUserIndex() == kBodyOwner) {
    auto* b = static_cast<RigidbodyImpl*>(o->getUserPointer());
    w.body = b;
    w.dynamic = !b->kinematic;
    w.empty = b->children.empty();
    // One layer stands for the whole compound, whatever the layers of its children.
    w.layer = b->layer;
  } else {
    w.empty = true;
  }
  return w;
}

}  // namespace

State& state() {
  static State s;
  return s;
}

// Four entries per object, held between 64 and 4096: 10 objects give 64, 100 give 400 and 5000
// give 4096.
btDefaultCollisionConstructionInfo PoolsFor(size_t objects) {
  btDefaultCollisionConstructionInfo info;
  // Bullet's default is 4,096 of each (4.4 MB), for scenes of thousands of objects.
  int size = static_cast<int>(std::clamp<size_t>(objects * 4, 64, 4096));
  info.m_defaultMaxPersistentManifoldPoolSize = size;
  info.m_defaultMaxCollisionAlgorithmPoolSize = size;
  return info;
}

// The pools are sized by what is registered at the first call and do not grow with later objects.
World& world() {
  auto& s = state();
  if (!s.world) s.world = std::make_unique<World>(PoolsFor(s.colliders.size() + s.bodies.size()));
  return *s.world;
}

// Bit b of matrix[a] says whether the two layers meet. A layer outside the matrix collides with
// everything, and the early return also avoids an invalid shift.
bool LayersCollide(int a, int b) {
  if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return true;
  return (state().matrix[a] >> b) & 1u;
}

// The order of the tests is the rule. Two objects without a body never pair, even if one is a
// trigger. A trigger is accepted before the dynamic test, so it also reports a kinematic body, and
// before the layer test.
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

// For a body the index is a place in its children list. When it is out of range, such as -1, a
// single child is still certain; with several the answer is null.
ColliderImpl* Resolve(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kColliderOwner) return static_cast<ColliderImpl*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyOwner) {
    auto* b = static_cast<RigidbodyImpl*>(o->getUserPointer());
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[index];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}

// The flag makes repeated calls harmless, and when it is false world() is not called, so no world
// is created just to remove something.
void RemoveObject(ColliderImpl* c) {
  if (c->inWorld && c->object) world().dyn.removeCollisionObject(c->object.get());
  c->inWorld = false;
}

void RemoveBody(RigidbodyImpl* b) {
  if (b->inWorld) world().dyn.removeRigidBody(b->body.get());
  b->inWorld = false;
}

// Collider objects are left out because SyncAll and Reshape refresh their boxes whenever they move
// or resize, which spares a pass over static scenery in each step.
void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->getUserIndex() == kColliderOwner) continue;
    if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
  }
}

// Colliders come before bodies: building or detaching a solid child marks its body dirty, and the
// second loop then rebuilds that compound in the same sync.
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
  // Walks a copy, so a change to the registered list during the loop cannot invalidate the
  // iteration.
  for (ColliderImpl* c : std::vector<ColliderImpl*>(s.colliders)) {
    Collider* col = c->collider;
    // The search up the parents is repeated only after the hierarchy has changed.
    if (c->attachedAt != Engine::hierarchyVersion) {
      c->attached = col->attachedRigidbody();
      c->attachedAt = Engine::hierarchyVersion;
    }
    Rigidbody* rb = c->attached.get();
    // A body being destroyed counts as none, so its collider turns static.
    RigidbodyImpl* want = rb && !rb->IsDestroying() ? rb->impl() : nullptr;
    Transform* t = col->transform();
    uint64_t placement = t->placementVersion();
    // On the body's own object the relative pose is the identity, and the body's placement need
    // not be tracked separately.
    bool onOther = want && rb->gameObject() != col->gameObject();
    uint64_t bodyPlacement = onOther ? rb->transform()->placementVersion() : 0;
    // The scale and the pose on the body come from the transforms: derived again only after
    // one of them moved.
    if (c->placedVersion == 0 || placement != c->placedVersion ||
        bodyPlacement != c->placedBodyVersion || want != c->placedBody) {
      btTransform rel = btTransform::getIdentity();
      if (onOther) rel = ObjectPose(rb->transform()).inverse() * ObjectPose(t);
      SignPlacement(col, rel, c->placed);
      c->placedRel = rel;
      c->placedVersion = placement;
      c->placedBodyVersion = bodyPlacement;
      c->placedBody = want;
    }
    // The component's fields are public and give no notice of a change, so they are signed on each
    // sync; only the placement part is cached.
    Signature sig = c->placed;
    SignFields(col, sig);
    if (!c->built || want != c->body || sig != c->sig) {
      c->rel = c->placedRel;
      // A control kept in view rescales by a rounding error every frame: leaving and rejoining
      // the world for that costs more than the step.
      if (want || !Reshape(c, sig)) Build(c, want, sig);
      // The offset may have changed with the shape, so the cached pose no longer holds even if the
      // transform stood still.
      c->poseCached = false;
    }
    // Only static colliders and triggers have an object; solid children move with their body.
    if (c->object) {
      // The version check spares reading the pose, and the exact comparison spares the rest when
      // the version changed but the position and rotation did not.
      if (!c->poseCached || placement != c->posedVersion) {
        Vector3 at = t->position();
        Quaternion rot = t->rotation();
        if (!c->poseCached || !Same(at, c->posedAt) || !Same(rot, c->posedRot)) {
          btTransform pose = Pose(at, rot) * c->offset;
          c->poseCached = true;
          c->posedAt = at;
          c->posedRot = rot;
          if (!(pose == c->lastPose)) {
            c->lastPose = pose;
            c->object->setWorldTransform(pose);
            if (c->inWorld)
              w.dyn.updateSingleAabb(c->object.get());  // ray casts read the broadphase
          }
        }
        c->posedVersion = placement;
      }
      if (!c->inWorld) {
        // A parked object may have been moved while it was out, and its interpolation pose would
        // still be the one it left with. A newly built object has both poses equal already.
        if (c->parked) c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        c->parked = false;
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
    // Records whether the broadphase box must be refreshed at the end; a body about to join needs
    // it in any case.
    bool placed = !b->inWorld;
    Transform* t = rb->transform();
    uint64_t placement = t->placementVersion();
    // WriteBack moves transforms too, so a new version alone does not mean that game code placed
    // the body. The pose is therefore compared with the last one written, and only a real
    // difference teleports.
    if (!b->posed || !b->written || placement != b->writtenVersion) {
      Vector3 tp = t->position();
      Quaternion tr = t->rotation();
      if (!b->posed || !b->written || Moved(tp, b->writtenPos) || Turned(tr, b->writtenRot)) {
        // Placed by code (or first seen).
        Teleport(rb, b, Pose(tp, tr));
        placed = true;
      }
      b->writtenVersion = placement;
    }
    if (b->hasMovePos || b->hasMoveRot) {
      placed = true;
      // Starting from the current pose means that a request for position alone keeps the rotation,
      // and the reverse.
      btTransform pose = body->getWorldTransform();
      if (b->hasMovePos) pose.setOrigin(ToBt(b->movePos));
      if (b->hasMoveRot) pose.setRotation(ToBt(b->moveRot.normalized()));
      body->setWorldTransform(pose);
      // A dynamic body finishes its move here. A kinematic one keeps its flags until WriteBack,
      // which needs them to know that the transform must be written, and keeps its old
      // interpolation pose, from which Bullet derives its velocity.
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
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity and would undo a
    // useGravity of false.
    body->setGravity(rb->useGravity && !b->kinematic ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    if (placed) w.dyn.updateSingleAabb(body);  // ray casts between steps read the broadphase
  }
}

// Writes only bodies that can have moved: a sleeping dynamic body and a kinematic one without a
// move request are skipped. The flags are read before they are cleared.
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

}  // namespace bullet_detail

using namespace bullet_detail;

namespace physics_detail {

// A null behaviour gives false. Whether the behaviour is enabled is not part of this test.
bool CanReceive(const Behaviour* b) {
  return b && engine_detail::ComponentLifecycle::Of(b).awoken && !b->IsDestroying() &&
         b->gameObject() && b->gameObject()->activeInHierarchy();
}

// Appends to the list without clearing it, so callers can gather from several objects.
void AddBehaviours(GameObject* go, std::vector<Ref<Behaviour>>& out) {
  for (auto& c : go->components())
    if (c->IsBehaviour() && !c->IsDestroying()) out.emplace_back(static_cast<Behaviour*>(c.get()));
}

// The reset handler leaves this flag set, which keeps the hooks from being added a second time.
void EnsureHooks() {
  auto& s = state();
  if (s.hooks) return;
  s.hooks = true;
  // Frame hooks outlive Engine::Reset, so these are added once per process.
  Engine::AddFrameHook(FramePass::PhysicsStep, [] {
    if (Physics::autoSimulation) Physics::Simulate(Time::fixedDeltaTime);
  });
  Engine::AddFrameHook(FramePass::ColliderPointer, [] { PointerPass(); });
}

}  // namespace physics_detail

void Physics::Simulate(float dt) {
  auto& s = state();
  // With nothing registered no world is created; the 2D step below runs regardless.
  if (!s.bodies.empty() || !s.colliders.empty()) {
    ApplyConstantForces();
    SyncAll();
    SyncVehicles();
    // Taken after the sync and before the step, because the solver changes velocities on impact.
    for (RigidbodyImpl* b : s.bodies) b->preVelocity = FromBt(b->body->getLinearVelocity());
    // Zero substeps makes Bullet advance by exactly dt in one step. A dt of zero skips the step,
    // but the sync still happens.
    if (dt > 0) world().dyn.stepSimulation(dt, 0, dt);
    WriteBack();
    ReadWheels(dt);
    ProcessContacts();
  }
  physics_detail::Step2D(dt);
}

void Physics::SyncTransforms() { SyncAll(); }

namespace {
void CheckLayer(int l) {
  if (l < 0 || l >= Physics::kLayerCount)
    throw IndexError("Layer " + std::to_string(l) + " is out of range (0 to 31)");
}
}  // namespace

// Both layers are checked before anything is written, so a bad one leaves the matrix unchanged.
// The setting is stored both ways: ignoring 3 and 5 clears bit 5 of matrix[3] and bit 3 of
// matrix[5].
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

// A layer that collides with all 32 has every bit set, which reads as -1 in the returned int.
int Physics::GetLayerCollisionMask(int layer) {
  CheckLayer(layer);
  return static_cast<int>(state().matrix[layer]);
}

// Clearing the registered flag stops a collider destroyed later from searching the emptied list.
// The world is released only when no body is left, since remaining bodies may still be in it.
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
