#pragma once
// ConstantRotate and ConstantScale.
// ConstantRotate: turns its object at a constant rate, by torque when it has a non-kinematic
// rigid body.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"

class ConstantRotate : public Behaviour {
 public:
  /// Degrees per second about x, y and z.
  Vector3 rotation;
  /// Random spread per axis added to the rate once, before the first frame.
  Vector3 variation;
  /// About the object's own axes; else the world's.
  bool local = false;

  /// Replaces the rate in use.
  void SetRotation(const Vector3& r) { realRotation_ = r; }
  void ReverseRotation() { realRotation_ = realRotation_ * -1.0f; }
  Vector3 realRotation() const { return realRotation_; }

  void Start() override;
  void Update() override;

 private:
  Vector3 realRotation_;
};

/// ConstantScale: grows (or shrinks) its object's local scale at a constant rate.
class ConstantScale : public VLMBehaviour {
 public:
  /// Scale units per second, per axis.
  Vector3 speed;

  void Update() override;
};
