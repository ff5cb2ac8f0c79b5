#pragma once
// MoveTowards: brings its object to a target, at a steady speed or by a growing lerp.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/math/vector3.h"

class MoveTowards : public VLMBehaviour {
 public:
  Ref<Transform> target;
  /// Units per second; with useLerp, lerp progress per second.
  float speed = 2;
  bool useLerp = false;

  /// The lerp's progress so far (never reset, also when the target changes).
  float progress() const { return progress_; }

  void Update() override;

 private:
  float progress_ = 0;
};

/// MovementCausesRolling: turns its object as a ball of `radius` rolling along the ground
/// would as it moves; also while the game is paused, on real time.
class MovementCausesRolling : public Behaviour {
 public:
  /// Must come from scene data: there is no sensible default.
  float radius = 0;

  void Start() override;
  void Update() override;

 private:
  Vector3 lastPosition_;
  Ref<Transform> tx_;
  float lastRealTime_ = 0;
};
