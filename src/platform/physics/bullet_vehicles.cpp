// Wheel colliders: each chassis with enabled wheels gets one btRaycastVehicle, rebuilt when its
// wheels change; results are copied back into the wheels after each step.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/reflect.h"

// Simulates wheels as rays cast from a chassis instead of as bodies of their own. Before a step,
// SyncVehicles groups the enabled wheels by body, builds or keeps a Vehicle for each group, and
// has Apply copy the wheel settings in. During the step Bullet casts through ChassisRaycaster,
// which records the hits, and ReadWheels then turns the outcome into ground contact and rpm. One
// index addresses the wheel list, the anchors, Bullet's wheels and the recorded hits, so their
// order must agree.
VLM_REGISTER(WheelCollider, Behaviour)
    .Field("radius", &WheelCollider::radius)
    .Field("suspensionDistance", &WheelCollider::suspensionDistance)
    .Field("suspensionStiffness", &WheelCollider::suspensionStiffness)
    .Field("dampingCompression", &WheelCollider::dampingCompression)
    .Field("dampingRelaxation", &WheelCollider::dampingRelaxation)
    .Field("frictionSlip", &WheelCollider::frictionSlip)
    .Field("motorTorque", &WheelCollider::motorTorque)
    .Field("brakeTorque", &WheelCollider::brakeTorque)
    .Field("steerAngle", &WheelCollider::steerAngle);

namespace bullet_detail {
namespace {

constexpr float kPi = 3.14159265f;

// The default raycaster can hit the chassis itself when a wheel sits inside its shape.
struct ChassisRaycaster : btVehicleRaycaster {
  btDynamicsWorld* world;
  const btCollisionObject* chassis;
  ChassisRaycaster(btDynamicsWorld* w, const btCollisionObject* c) : world(w), chassis(c) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct NotChassis : btCollisionWorld::ClosestRayResultCallback {
      const btCollisionObject* self;
      NotChassis(const btVector3& a, const btVector3& b, const btCollisionObject* s)
          : ClosestRayResultCallback(a, b), self(s) {}
      // Skipping a hit without calling the base class leaves the closest fraction as it was, so
      // ground behind the chassis or a trigger is still found.
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_collisionObject == self) return 1;
        if (r.m_collisionObject->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
          return 1;  // triggers hold nothing up
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
      }
    } cb(from, to, chassis);
    world->rayTest(from, to, cb);
    // A miss is stored as null to keep one entry per ray. With wheel 0 in the air and wheel 1 on
    // the ground the list is null, ground; without the null, wheel 0 would be given wheel 1's hit.
    hits.push_back(cb.hasHit() ? cb.m_collisionObject : nullptr);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // Any non-null result counts as contact; the vehicle treats the ground as fixed.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
  /// What each ray of the step hit, in wheel order (the vehicle casts one per wheel).
  std::vector<const btCollisionObject*> hits;
};

// The vehicle holds a raw pointer to the raycaster, so it is declared after it and destroyed
// before it. The world pointer tells which world the vehicle was added to, as a reset can replace
// that world.
struct Vehicle {
  RigidbodyImpl* chassis = nullptr;
  btDynamicsWorld* world = nullptr;
  std::vector<Ref<WheelCollider>> wheels;
  std::vector<Vector3> anchors;  // wheel positions in the chassis frame, as built
  std::unique_ptr<ChassisRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
};

struct Vehicles {
  std::vector<WheelCollider*> wheels;  // enabled on an active object
  std::map<RigidbodyImpl*, std::unique_ptr<Vehicle>> byChassis;
};

Vehicles& vehicles() {
  static Vehicles v;
  return v;
}

// The world keeps a raw pointer to the action, so it is removed before the vehicle is freed. If
// that world is gone or replaced there is nothing to remove from, and only the memory is released.
void Drop(Vehicle& v) {
  auto& s = state();
  if (v.vehicle && s.world && v.world == &s.world->dyn) s.world->dyn.removeAction(v.vehicle.get());
  v.vehicle.reset();
  v.raycaster.reset();
}

// Undoes the chassis rotation but not its scale, so the result is in world units. A chassis at (5,
// 0, 0) without rotation and a wheel at (6, 0, 2) give (1, 0, 2). Driving moves both together and
// leaves the anchor unchanged.
Vector3 AnchorOf(const WheelCollider* w, const RigidbodyImpl* chassis) {
  const Transform* ct = chassis->rb->transform();
  return Quaternion::Inverse(ct->rotation()) * (w->transform()->position() - ct->position());
}

// Expects chassis and wheels to be filled in already, and replaces whatever vehicle was there.
void Build(Vehicle& v) {
  Drop(v);
  World& w = world();
  btRigidBody* body = v.chassis->body.get();
  v.world = &w.dyn;
  v.raycaster = std::make_unique<ChassisRaycaster>(&w.dyn, body);
  v.vehicle = std::make_unique<btRaycastVehicle>(v.tuning, body, v.raycaster.get());
  // x right, y up, z forward.
  v.vehicle->setCoordinateSystem(0, 1, 2);
  v.anchors.clear();
  for (auto& ref : v.wheels) {
    WheelCollider* wc = ref.get();
    Vector3 a = AnchorOf(wc, v.chassis);
    v.anchors.push_back(a);
    // The ray starts at the wheel's rest centre lifted by its travel, so the rest length is
    // the travel and the wheel hangs at most `suspensionDistance` below where it sits.
    btVector3 from = ToBt(a + Vector3(0, wc->suspensionDistance, 0));
    // An anchor at height 0.5 with a travel of 0.3 starts the ray at 0.8, and the rest length of
    // 0.3 brings an unloaded wheel back to 0.5. Adding in list order makes Bullet's index equal to
    // the index in v.wheels.
    v.vehicle->addWheel(from, btVector3(0, -1, 0), btVector3(-1, 0, 0), wc->suspensionDistance,
                        wc->radius, v.tuning, false);
  }
  // Setting an engine force does not wake a body, so a chassis that fell asleep would ignore its
  // motor.
  body->setActivationState(DISABLE_DEACTIVATION);
  w.dyn.addAction(v.vehicle.get());
}

// Runs on each sync, so a new torque or steering angle reaches Bullet without a rebuild.
void Apply(Vehicle& v) {
  for (size_t i = 0; i < v.wheels.size(); ++i) {
    WheelCollider* wc = v.wheels[i].get();
    btWheelInfo& info = v.vehicle->getWheelInfo(static_cast<int>(i));
    info.m_wheelsRadius = wc->radius;
    info.m_suspensionRestLength1 = wc->suspensionDistance;
    // The unit is centimetres, so this allows twice the suspension distance: 0.3 gives 60. A
    // negative distance counts as 0.
    info.m_maxSuspensionTravelCm = std::max(wc->suspensionDistance, 0.0f) * 200.0f;
    info.m_suspensionStiffness = wc->suspensionStiffness;
    info.m_wheelsDampingCompression = wc->dampingCompression;
    info.m_wheelsDampingRelaxation = wc->dampingRelaxation;
    info.m_frictionSlip = wc->frictionSlip;
    info.m_maxSuspensionForce = 1e9f;
    // Torque over radius gives the force at the rim: 100 at radius 0.5 is 200. The floor avoids a
    // division by zero.
    float r = std::max(wc->radius, 1e-4f);
    v.vehicle->applyEngineForce(wc->motorTorque / r, static_cast<int>(i));
    v.vehicle->setBrake(wc->brakeTorque / r, static_cast<int>(i));
    // Bullet steers the other way about y in this coordinate system.
    v.vehicle->setSteeringValue(-wc->steerAngle * kPi / 180.0f, static_cast<int>(i));
  }
}

}  // namespace

// Has to run after SyncAll, which puts bodies into the world, because a body outside it gets no
// vehicle.
void SyncVehicles() {
  auto& vs = vehicles();
  // Group the wheels by chassis.
  std::map<RigidbodyImpl*, std::vector<WheelCollider*>> want;
  for (WheelCollider* w : vs.wheels) {
    Rigidbody* rb = w->attachedRigidbody();
    if (!rb || rb->IsDestroying()) continue;
    RigidbodyImpl* b = rb->impl();
    if (!b->inWorld || b->kinematic) continue;
    want[b].push_back(w);
  }
  // Vehicles whose chassis has no usable wheels left go first. Erase returns the next entry, so
  // the loop advances by itself only when it keeps one.
  for (auto it = vs.byChassis.begin(); it != vs.byChassis.end();) {
    if (!want.count(it->first)) {
      Drop(*it->second);
      it = vs.byChassis.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [b, wheels] : want) {
    auto& slot = vs.byChassis[b];
    if (!slot) {
      slot = std::make_unique<Vehicle>();
      slot->chassis = b;
    }
    Vehicle& v = *slot;
    // A vehicle is kept only with the same world, the same wheels in the same order and anchors
    // that moved less than 0.00001, the root of 1e-10. The size is compared first, which keeps the
    // index within v.wheels and v.anchors.
    bool same = v.vehicle && v.world == &world().dyn && v.wheels.size() == wheels.size();
    for (size_t i = 0; same && i < wheels.size(); ++i) {
      same = v.wheels[i].get() == wheels[i] &&
             (AnchorOf(wheels[i], b) - v.anchors[i]).sqrMagnitude() < 1e-10f;
    }
    if (!same) {
      v.wheels.assign(wheels.begin(), wheels.end());
      Build(v);
    }
    Apply(v);
    // Leaves the list empty for the coming step, so hits[i] belongs to wheel i.
    v.raycaster->hits.clear();
  }
}

void ReadWheels(float dt) {
  for (auto& [b, v] : vehicles().byChassis) {
    if (!v->vehicle) continue;
    for (size_t i = 0; i < v->wheels.size(); ++i) {
      WheelCollider* wc = v->wheels[i].get();
      if (!wc) continue;
      const btWheelInfo& info = v->vehicle->getWheelInfo(static_cast<int>(i));
      WheelHit hit;
      bool grounded = info.m_raycastInfo.m_isInContact;
      if (grounded) {
        hit.point = FromBt(info.m_raycastInfo.m_contactPointWS);
        hit.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
        hit.force = info.m_wheelsSuspensionForce;
        const auto& hits = v->raycaster->hits;
        // With a dt of zero no ray was cast and the list is empty, so a wheel still marked in
        // contact reports its hit without a collider.
        if (i < hits.size() && hits[i])
          if (ColliderImpl* c = Resolve(hits[i], 0)) hit.collider = c->collider;
      }
      // Radians per step to turns per minute: 0.1 in 0.02 s is 5 rad/s, about 47.7 rpm.
      float rpm = dt > 0 ? info.m_deltaRotation / dt * 60.0f / (2 * kPi) : 0.0f;
      wc->SetResult(grounded, hit, rpm);
    }
    v->raycaster->hits.clear();
  }
}

// The vehicle points at the Bullet body, so this has to come before that body is freed.
void DropVehicleOf(RigidbodyImpl* b) {
  auto& vs = vehicles();
  auto it = vs.byChassis.find(b);
  if (it == vs.byChassis.end()) return;
  Drop(*it->second);
  vs.byChassis.erase(it);
}

}  // namespace bullet_detail

using namespace bullet_detail;

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// On false the caller's hit is left untouched.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

// A wheel listed twice would be added twice to its vehicle, hence the search. The vehicle itself
// is made by the next SyncVehicles.
void WheelCollider::OnEnable() {
  auto& w = vehicles().wheels;
  if (std::find(w.begin(), w.end(), this) == w.end()) w.push_back(this);
  physics_detail::EnsureHooks();
}

// Clears the last result, so a disabled wheel does not go on reporting ground. Its vehicle is
// rebuilt or dropped at the next sync.
void WheelCollider::OnDisable() {
  Erase(vehicles().wheels, this);
  grounded_ = false;
  rpm_ = 0;
}

void WheelCollider::OnDestroy() { Erase(vehicles().wheels, this); }

// Drop checks for a live world itself, so this works whether or not the world has already been
// released.
VLM_ON_RESET({
  auto& vs = vehicles();
  for (auto& [b, v] : vs.byChassis) Drop(*v);
  vs.byChassis.clear();
  vs.wheels.clear();
});
