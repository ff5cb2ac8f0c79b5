#pragma once
// Rigidbody: puts its object (and the colliders on it and below it) under the physics world's
// control. Its pose is written back to the transform after every step; moving the transform
// by code teleports the body before the next step.
#include "platform/core/component.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

VLM_ENUM(ForceMode, Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2);

VLM_ENUM(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4,
         FreezePositionZ = 8, FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
         FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126);
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
  return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

VLM_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative);

struct RigidbodyImpl;

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  /// Same as FreezeRotation in constraints (either one freezes).
  bool freezeRotation = false;
  /// Discrete steps the body; the others sweep it so a fast body cannot pass through thin
  /// colliders.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  ~Rigidbody() override;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  /// Radians per second, world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  /// The body's pose in the world (the transform's until the body has stepped).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  /// Moves to the pose at the next step; a kinematic body pushes what it meets on the way.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  /// Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  RigidbodyConstraints effectiveConstraints() const {
    return freezeRotation ? constraints | RigidbodyConstraints::FreezeRotation : constraints;
  }

  void Awake() override;
  void OnDestroy() override;

  // Physics internals.
  RigidbodyImpl* impl() const;

 private:
  mutable RigidbodyImpl* impl_ = nullptr;
};

/// Adds its forces and torques to the Rigidbody on the same object every fixed step.
class ConstantForce : public Behaviour {
 public:
  Vector3 force;           ///< world space
  Vector3 relativeForce;   ///< body space
  Vector3 torque;          ///< world space
  Vector3 relativeTorque;  ///< body space

  void OnEnable() override;
  void OnDisable() override;
};
