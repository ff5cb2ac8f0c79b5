#pragma once
// CameraFollow: turns the match camera after the ball on a big hit and back to its resting view.
// It only turns, never moves: the field picture was drawn from this spot, so a turned view still
// lines up with it. The picture turns with the view, square to it about its own centre: over these
// few degrees that reads as the picture seen turned, and it stays a plain rectangle on the screen.
#include "platform/core/component.h"
#include "platform/core/math/quaternion.h"

class Transform;

class CameraFollow : public Behaviour {
 public:
  /// How quickly the view catches up with its aim, per second (a share of the angle left).
  float turnRate = 3;
  /// Furthest turn from the resting view, degrees: the field picture ends beyond.
  float maxYaw = 14;
  float maxPitchUp = 11;
  float maxPitchDown = 4;
  /// The field picture; kept square to the view.
  Ref<Transform> backdrop;

  /// Starts turning after `target` (kept while it lives and is active).
  void Follow(Transform* target);
  /// Turns back to the resting view.
  void Release();
  bool following() const { return static_cast<bool>(target_); }
  /// The rotation the camera had on start, to which it returns.
  Quaternion rest() const { return rest_; }

  void Start() override;
  void LateUpdate() override;

 private:
  Quaternion Aim(const Vector3& at) const;

  Ref<Transform> target_;
  Quaternion rest_;
  Quaternion aim_;
  bool started_ = false;
};
