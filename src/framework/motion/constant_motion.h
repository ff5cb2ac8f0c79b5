#pragma once
// ConstantMotion: moves its object by a constant velocity, or accelerates it by a constant
// force, or pulls its rigid bodies' velocity towards that velocity.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/math/vector3.h"

class ConstantMotion : public VLMBehaviour {
 public:
  /// Units per second, or units per second squared when actAsForce.
  Vector3 motion;
  /// Moves the local position instead of the world position.
  bool affectLocalPosition = false;
  /// Turns `motion` by the object's local rotation first.
  bool applyLocalDirection = false;
  /// Integrates `motion` into an accumulated velocity.
  bool actAsForce = false;
  /// Drives the rigid bodies' velocity; the transform is left alone.
  bool actAsVelocity = false;
  /// How fast the bodies' velocity is pulled towards the target, per second.
  float velocityCatchUpRate = 1;

  /// The accumulated velocity of actAsForce (never reset).
  Vector3 totalForce() const { return totalForce_; }

  void Update() override;

 private:
  Vector3 totalForce_;
};
