#pragma once
// Aiming and camera look: swivels that turn one axis each towards a point, and two ways of
// turning a camera from the pointer or a finger.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

class Transform;

/// StackedSwivels: up to three swivels, each turning about one of its own axes at a limited
/// speed, aimed together (a turret: yaw base, pitch barrel).
class StackedSwivels : public Behaviour {
 public:
  VLM_ENUM(Mode, Manual = 0, FollowTargetPosition = 1, CopyTargetRotation = 2);

  /// Degrees per second each swivel may turn.
  float swivelSpeed = 90;
  Ref<Transform> rotateThisOnYAxis;
  Ref<Transform> rotateThisOnXAxis;
  Ref<Transform> rotateThisOnZAxis;
  Mode mode = Mode::Manual;
  Ref<Transform> target;

  /// One step of every swivel towards the world point `at`, in the order x, y, z.
  virtual void Aim(const Vector3& at);

  void Update() override;
};

/// TouchLook: points the camera where the finger (or the mouse) is on the screen: the centre
/// looks ahead, the edges look half the ranges away.
class TouchLook : public Behaviour {
 public:
  /// Degrees of pitch over the screen's height.
  float xRange = 60;
  /// Degrees of yaw over the screen's width.
  float yRange = 90;

  void Update() override;
};

/// SmoothMouseLook: turns the view by the mouse's movement (or a finger held off the centre),
/// averaged over the last frames so it eases in.
class SmoothMouseLook : public Behaviour {
 public:
  /// Stored for scenes; nothing reads it.
  bool MouseDownRequired = true;
  /// Length of the averaging window: it holds at most frameCounter - 1 values.
  float frameCounter = 20;
  float sensitivityX = 1, sensitivityY = 1;
  float minimumX = -360, maximumX = 360;
  float minimumY = -60, maximumY = 60;

  float rotAverageX() const { return rotAverageX_; }
  float rotAverageY() const { return rotAverageY_; }

  void Start() override;
  void Update() override;

 private:
  float rotationX_ = 0, rotationY_ = 0;
  std::vector<float> rotArrayX_, rotArrayY_;
  float rotAverageX_ = 0, rotAverageY_ = 0;
  Quaternion originalRotation_;
  Quaternion xQuaternion_, yQuaternion_;
};
