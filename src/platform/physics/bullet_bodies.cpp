// Rigid bodies in the Bullet world: their compound shapes, mass and flags, poses, forces and
// constant forces.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/physics_internal.h"
#include "platform/reflect/reflect.h"

namespace bullet_detail {

namespace {

// Bullet scales linear damping as (1 - d)^dt; the engine's drag divides by (1 + drag * dt).
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // This solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
  // 0.37, so d is about 0.63, and one step then scales the velocity by 0.37^0.02, about 1 / 1.02.
  float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

// The mass, inertia and empty compound given here only let the body exist: `dirty` and
// `paramsDirty` start true, so the real values come from RebuildCompound and ApplyParams. The body
// is not in the world yet. The returned pointer is owned by the Rigidbody and released through
// FreeBodyImpl.
RigidbodyImpl* MakeBodyImpl(Rigidbody* rb) {
  auto* b = new RigidbodyImpl();
  b->rb = rb;
  b->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(),
                                                btVector3(0.1f, 0.1f, 0.1f));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserIndex(kBodyOwner);
  b->body->setUserPointer(b);
  // With this flag Bullet does not give the body the world's gravity when it is added.
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->body->setWorldTransform(ObjectPose(rb->transform()));
  // Bullet keeps a separate interpolation pose that setWorldTransform leaves alone, so both are
  // set to agree.
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  state().bodies.push_back(b);
  physics_detail::EnsureHooks();
  return b;
}

// Everything that points at the body is undone before the delete: its vehicle, its colliders, its
// place in the world and its entry in the state's list. Bullet holds raw pointers, so deleting
// first would leave them dangling. The loop walks a copy because `attached` may change while
// colliders are unbuilt.
void FreeBodyImpl(RigidbodyImpl* b) {
  auto& s = state();
  DropVehicleOf(b);
  for (ColliderImpl* c : std::vector<ColliderImpl*>(b->attached)) Unbuild(c);
  RemoveBody(b);
  Erase(s.bodies, b);
  delete b;
}

// One solid collider whose shape sits on the body's origin: the body uses that shape bare.
bool LoneCentredChild(const RigidbodyImpl* b) {
  // The comparison is exact, so a child that is off by even a rounding error goes through the
  // compound instead.
  return b->children.size() == 1 &&
         b->children[0]->rel * b->children[0]->offset == btTransform::getIdentity();
}

}  // namespace

// Makes a new compound from the solid children and leaves the body out of the world, because its
// shape must not change under the broadphase. Setting `paramsDirty` makes the next ApplyParams
// work out inertia and sweep size for the new shape.
void RebuildCompound(RigidbodyImpl* b) {
  RemoveBody(b);
  auto compound = std::make_unique<btCompoundShape>();
  // Children are added in list order, so child number i of the compound is `children[i]`.
  for (ColliderImpl* c : b->children) compound->addChildShape(c->rel * c->offset, c->shape.get());
  // Bullet sweeps (continuous collision) only convex shapes: a lone centred collider goes in bare.
  if (LoneCentredChild(b))
    b->body->setCollisionShape(b->children[0]->shape.get());
  else
    b->body->setCollisionShape(compound.get());
  // This assignment destroys the old compound, so it has to come after the body has been given its
  // new shape.
  b->compound = std::move(compound);
  b->dirty = false;
  b->paramsDirty = true;
}

// Brings the Bullet body in line with the Rigidbody's fields. Mass and flags, constraints, and
// damping are each compared with the values last applied, so an unchanged body costs little more
// than the comparisons.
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
    // A body without solid colliders has nothing to push with, so contacts get no response.
    if (b->children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b->kinematic) {
      // Mass 0 makes Bullet mark the body static, so the flags are set after this call to leave it
      // kinematic only.
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // The floor keeps a mass of zero from turning the body static. Without any shape to derive
      // inertia from, each axis gets a tenth of the mass, such as 0.2 for mass 2.
      btScalar m = std::max(rb->mass, 1e-7f);
      btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
      if (LoneCentredChild(b))
        b->children[0]->shape->calculateLocalInertia(m, inertia);
      else if (!b->children.empty())
        b->compound->calculateLocalInertia(m, inertia);
      body->setCollisionFlags(flags);
      body->setMassProps(m, inertia);
      // setMassProps stores only the local inverse inertia; this derives the world one from it and
      // the current rotation.
      body->updateInertiaTensor();
      // setActivationState does not leave DISABLE_DEACTIVATION, so a body that was kinematic has
      // to be forced back before it can sleep again.
      if (body->getActivationState() == DISABLE_DEACTIVATION)
        body->forceActivationState(ACTIVE_TAG);
      body->activate(true);
      // Sweep fast bodies so they cannot pass through thin colliders in one step.
      btVector3 mn, mx;
      if (!b->children.empty()) {
        body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        // The smallest half extent decides: a 2 x 1 x 0.5 box gives r = 0.25, so sweeping starts
        // once a step moves it more than 0.25, with a sphere of radius 0.225 that fits inside the
        // box.
        float r = std::min(half.x(), std::min(half.y(), half.z()));
        body->setCcdMotionThreshold(r);
        body->setCcdSweptSphereRadius(r * 0.9f);
      }
    }
    b->paramsDirty = false;
    // Forgetting the applied constraints makes the block below set the factors again on top of the
    // new mass.
    b->constraints = -1;
  }
  if (constraints != b->constraints) {
    b->constraints = constraints;
    // A frozen axis gets factor 0 and a free one 1, so FreezePositionY alone gives a linear factor
    // of (1, 0, 1).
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
  // Two powers per body per step otherwise.
  if (rb->drag != b->dampedDrag || rb->angularDrag != b->dampedAngularDrag || dt != b->dampedDt) {
    // The remembered values start as NaN, which differs from everything, so the first call gets
    // here.
    body->setDamping(DampingFor(rb->drag, dt), DampingFor(rb->angularDrag, dt));
    b->dampedDrag = rb->drag;
    b->dampedAngularDrag = rb->angularDrag;
    b->dampedDt = dt;
  }
}

// The transform must already hold the new placement: its position, rotation and version are
// recorded here as the known state, so this move is not taken for a later one by code.
void Teleport(Rigidbody* rb, RigidbodyImpl* b, const btTransform& pose) {
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  b->posed = b->written = true;
  b->writtenPos = rb->transform()->position();
  b->writtenRot = rb->transform()->rotation();
  b->writtenVersion = rb->transform()->placementVersion();
  if (!rb->isKinematic) b->body->activate(true);
}

void WritePose(RigidbodyImpl* b, const btTransform& pose) {
  Transform* t = b->rb->transform();
  t->SetPosition(FromBt(pose.getOrigin()));
  t->SetRotation(FromBt(pose.getRotation()));
  // Values are read back from the transform, since what it returns may differ by rounding from
  // what was set. The version is taken after both setters so that it covers these writes.
  b->writtenPos = t->position();
  b->writtenRot = t->rotation();
  b->writtenVersion = t->placementVersion();
  b->written = true;
}

// Zero vectors are skipped because the Add calls wake the body, and a zero force would otherwise
// keep it from sleeping.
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

}  // namespace bullet_detail

using namespace bullet_detail;

Rigidbody::~Rigidbody() {
  if (impl_) FreeBodyImpl(impl_);
  impl_ = nullptr;
}

// The impl is made on first use, even from a const getter, so the other methods work before Awake
// has run.
RigidbodyImpl* Rigidbody::impl() const {
  if (!impl_) impl_ = MakeBodyImpl(const_cast<Rigidbody*>(this));
  return impl_;
}

void Rigidbody::Awake() { impl(); }

// Clearing `impl_` keeps the destructor from freeing it twice. If a later call makes a new impl,
// the destructor frees that one.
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

// Until the body has taken a pose, the transform is the authority; afterwards Bullet's pose is.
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

// The transform moves first because Teleport records its state. The rotation stays Bullet's own,
// unless the body has no pose yet and must take it from the transform.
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

// Only stores the target; the body does not move here, and a second call before it is used
// replaces the first.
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

// Force and Acceleration accumulate until the step, while the other two change the velocity at
// once. For mass 2, a value of 10 means a force of 10, a force of 20, a velocity change of 5 and
// one of 10, in the order of the cases. The direct changes multiply by the linear factor
// themselves, since setLinearVelocity ignores it.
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
      // Torque is inertia times angular acceleration, worked out per body axis by dividing by the
      // inverse inertia: 3 with an inverse of 0.5 gives 6. An axis with inverse 0 cannot turn and
      // gets 0 instead of a division by zero.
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

// The force acts at the centre, and its lever arm adds the torque r x f: a force of (0, 0, 10) at
// r = (1, 0, 0) gives (0, -10, 0).
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
  AddForce(f, mode);
  Vector3 r = worldPoint - position();
  AddTorque(Vector3::Cross(r, f), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - position());
}

// The velocities are cleared so that the body does not resume its old motion when woken.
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
  // A second entry would apply the force twice, so enabling again must not add one.
  if (std::find(f.begin(), f.end(), this) == f.end()) f.push_back(this);
  physics_detail::EnsureHooks();
}

void ConstantForce::OnDisable() { Erase(state().forces, this); }

VLM_REGISTER(ConstantForce, Behaviour)
    .Field("force", &ConstantForce::force)
    .Field("relativeForce", &ConstantForce::relativeForce)
    .Field("torque", &ConstantForce::torque)
    .Field("relativeTorque", &ConstantForce::relativeTorque);
