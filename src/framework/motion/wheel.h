#pragma once
// Wheel: keeps a visible wheel on a vehicle's wheel collider: on the ground at the contact, in
// the air easing back to the collider's place, and spinning at the collider's speed.
#include "framework/core/vlm_behaviour.h"

class WheelCollider;

class Wheel : public VLMBehaviour {
 public:
  Ref<WheelCollider> wheelCollider;
  /// The transform of the visible wheel.
  Ref<Transform> wheelModel;

  void Update() override;
};
