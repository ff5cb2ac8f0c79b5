#pragma once
// WheelCollider: one wheel of a vehicle whose chassis is the nearest Rigidbody on its object or
// an ancestor. The wheel is a ray cast down the chassis's up axis from the wheel object's
// position, with a spring, a damper and tyre friction (Bullet's raycast vehicle); the wheels
// of one chassis form one vehicle.
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"

class Collider;
class Rigidbody;

struct WheelHit {
  Vector3 point;    ///< where the wheel touches the ground, world space
  Vector3 normal;   ///< the ground's normal there
  float force = 0;  ///< suspension force, newtons
  Collider* collider = nullptr;
};

class WheelCollider : public Behaviour {
 public:
  float radius = 0.5f;
  /// Longest travel of the suspension below the wheel's rest position, world units.
  float suspensionDistance = 0.3f;
  /// Spring stiffness per unit of chassis mass.
  float suspensionStiffness = 20.0f;
  float dampingCompression = 2.3f;
  float dampingRelaxation = 4.4f;
  /// Tyre grip: the friction coefficient at the contact.
  float frictionSlip = 10.5f;
  /// Newton metres on the axle (forward positive), braking torque, steering in degrees.
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;

  /// Touching the ground as of the last physics step.
  bool isGrounded() const { return grounded_; }
  /// The contact of the last physics step; false (and `hit` untouched) when in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// Revolutions per minute as of the last physics step; positive rolling forward.
  float rpm() const { return rpm_; }
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Physics internals: the last step's results.
  void SetResult(bool grounded, const WheelHit& hit, float rpm) {
    grounded_ = grounded;
    hit_ = hit;
    rpm_ = rpm;
  }

 private:
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0;
};
