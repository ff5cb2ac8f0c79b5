// Collider shapes in the Bullet world: building them from the components, and rebuilding when
// a component changes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/physics_internal.h"
#include "platform/reflect/reflect.h"

namespace bullet_detail {

namespace {

// Turns collider components into Bullet shapes and collision objects, and resizes an existing one
// in place where it can. MakeShape yields the scaled shape and its offset, while SignFields and
// SignPlacement fill a Signature of the inputs that Build stores for later syncs to compare. A
// solid collider with a body becomes a child listed on that body; a static collider or a trigger
// gets a collision object of its own. Unbuild undoes either form and starts each Build.
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Only a solid child is part of the body's compound, so only then is the body pulled out and
// marked dirty; a trigger just leaves the attached list. SyncAll adds the body again once its
// compound is rebuilt.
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

}  // namespace

// Extents use the absolute scale, so a mirrored object still gets positive sizes. The offset is in
// the transform's unscaled frame.
ShapeSpec MakeShape(const Collider* c) {
  Vector3 s = Abs(c->transform()->lossyScale());
  ShapeSpec out;
  Vector3 center;
  switch (c->shapeType()) {
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      Vector3 half = Vector3::Scale(Abs(b->size), s) * 0.5f;
      // Keeps a flat or zero-scaled box from having no thickness: size (1, 0, 1) at scale 1 gives
      // half extents (0.5, 0.0001, 0.5).
      half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
      out.shape = std::make_unique<btBoxShape>(ToBt(half));
      center = b->center;
      break;
    }
    case ColliderShape::Sphere: {
      auto* sp = static_cast<const SphereCollider*>(c);
      // A Bullet sphere has one radius, so the largest axis scale wins: radius 0.5 at scale (1, 2,
      // 3) gives 1.5.
      float r = std::max(1e-4f, std::fabs(sp->radius) * std::max(s.x, std::max(s.y, s.z)));
      out.shape = std::make_unique<btSphereShape>(r);
      center = sp->center;
      break;
    }
    case ColliderShape::Capsule: {
      auto* cp = static_cast<const CapsuleCollider*>(c);
      // An out-of-range direction falls to the nearest axis, so 7 means z.
      int axis = std::clamp(cp->direction, 0, 2);
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0   ? std::max(s.y, s.z)
                     : axis == 1 ? std::max(s.x, s.z)
                                 : std::max(s.x, s.y);
      float r = std::max(1e-4f, std::fabs(cp->radius) * across);
      // Bullet's capsule height leaves out the caps, while the component's is end to end: height 2
      // with radius 0.5 gives 1. A height below the diameter gives 0, which leaves just the two
      // caps.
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
  // The signed scale is used here, so on a mirrored object the centre moves to the other side.
  out.offset.setOrigin(ToBt(Vector3::Scale(center, c->transform()->lossyScale())));
  return out;
}

// Writes slots 0 to 6, 10 and 11 and leaves the others alone. SyncAll relies on this split: it
// lays these fields over a cached copy of what SignPlacement wrote.
void SignFields(const Collider* c, Signature& g) {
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
  float v[] = {center.x, center.y, center.z, p.x, p.y, p.z};
  std::copy(std::begin(v), std::end(v), g.begin() + 1);
  g[10] = c->isTrigger ? 1.0f : 0.0f;
  g[11] = static_cast<float>(c->gameObject()->layer);
}

// Writes the scale to slots 7 to 9 and the pose on the body from slot 12. The pose is rounded to
// steps of 0.00001, but the scale is kept exact, so a tiny rescale does change the signature and
// is left to Reshape.
void SignPlacement(const Collider* c, const btTransform& rel, Signature& g) {
  Vector3 s = c->transform()->lossyScale();
  g[7] = s.x;
  g[8] = s.y;
  g[9] = s.z;
  btVector3 o = rel.getOrigin();
  btQuaternion q = rel.getRotation();
  float r[] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w()};
  std::copy(std::begin(r), std::end(r), g.begin() + 12);
  // Whole-float compare: a tiny wobble of a child's relative pose should not rebuild.
  for (int i = 12; i < 21; ++i) g[i] = std::round(g[i] * 1e5f) / 1e5f;
}

// The order matters: the world, the body and the object hold raw pointers to what is freed here,
// so the links go first and the shape last. On a collider that was never built each step does
// nothing.
void Unbuild(ColliderImpl* c) {
  RemoveObject(c);
  c->parked = false;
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
  // A solid child gets no collision object; the dirty flag makes SyncAll rebuild the body's
  // compound with it.
  if (body && !col->isTrigger) {
    c->solidChild = true;
    body->children.push_back(c);
    body->dirty = true;
    return;
  }
  c->object = std::make_unique<btCollisionObject>();
  c->object->setCollisionShape(c->shape.get());
  // A trigger on a body is flagged kinematic because SyncAll moves it along with its transform;
  // the solver does not.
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

// Resizes a bodiless collider without taking it out of the world. The new shape is assigned into
// the old one, so the object's shape pointer stays valid. Only the scale slots 7 to 9 may differ;
// on false the caller has to Build.
bool Reshape(ColliderImpl* c, const Signature& sig) {
  if (!c->built || c->body || !c->object || !c->shape) return false;
  for (size_t i = 0; i < sig.size(); ++i)
    if ((i < 7 || i > 9) && sig[i] != c->sig[i]) return false;
  // Only while nothing touches it: a rebuilt collider starts its pairs and contacts afresh.
  if (btBroadphaseProxy* proxy = c->object->getBroadphaseHandle()) {
    const auto& pairs = world().dyn.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) return false;
  }
  ShapeSpec made = MakeShape(c->collider);
  btCollisionShape* to = c->shape.get();
  btCollisionShape* from = made.shape.get();
  if (to->getShapeType() != from->getShapeType()) return false;
  switch (to->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      *static_cast<btBoxShape*>(to) = *static_cast<btBoxShape*>(from);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      *static_cast<btSphereShape*>(to) = *static_cast<btSphereShape*>(from);
      break;
    case CAPSULE_SHAPE_PROXYTYPE:
      // Capsules along x, y and z share one shape type, so the axis needs its own check.
      if (static_cast<btCapsuleShape*>(to)->getUpAxis() !=
          static_cast<btCapsuleShape*>(from)->getUpAxis())
        return false;
      *static_cast<btCapsuleShape*>(to) = *static_cast<btCapsuleShape*>(from);
      break;
    default: return false;
  }
  // The offset grows with the scale, so the pose is derived again: centre (0, 1, 0) at y scale 2
  // sits 2 up.
  c->offset = made.offset;
  c->sig = sig;
  c->lastPose = ObjectPose(c->collider->transform()) * c->offset;
  c->object->setWorldTransform(c->lastPose);
  c->object->setInterpolationWorldTransform(c->lastPose);
  // DynamicsWorld::updateAabbs skips collider objects, so the new size reaches the broadphase only
  // through this call.
  if (c->inWorld) world().dyn.updateSingleAabb(c->object.get());
  return true;
}

}  // namespace bullet_detail

using namespace bullet_detail;

// The collider may still be listed if it was not disabled first. After a reset the registered flag
// is already false, so the list is left alone.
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

// Only registers the collider; its shape is built by the next SyncAll. The impl outlives a
// disable, which is what lets a parked object be reused.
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

// A second call returns early, so OnDestroy can run it after an ordinary disable.
void Collider::OnDisable() {
  if (!impl_ || !impl_->registered) return;
  impl_->registered = false;
  Erase(state().colliders, impl_);
  // A collider of no body keeps its shape and object, only leaving the world: switched back on
  // unchanged, it rejoins as it was instead of being built again.
  if (impl_->body || !impl_->object) {
    Unbuild(impl_);
  } else {
    RemoveObject(impl_);
    impl_->parked = true;
  }
  DropPairsOf(this);
}

void Collider::OnDestroy() { OnDisable(); }

// Builds a temporary shape from the current fields and transform, so it also answers for a
// collider not yet synced, at the cost of an allocation per call.
Bounds Collider::bounds() const {
  ShapeSpec made = MakeShape(this);
  btVector3 mn, mx;
  made.shape->getAabb(WorldPoseOf(this, made.offset), mn, mx);
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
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
