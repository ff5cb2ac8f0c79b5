#pragma once
// Followers: components that tie their object's position or rotation to another object's, to
// the camera or to the object's own movement.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

/// CopyPosition: sits at the target's position plus an offset, every frame.
class CopyPosition : public VLMBehaviour {
 public:
  Ref<Transform> target;
  Vector3 offset;
  /// Turns the offset by the target's rotation (so it stays behind a turning target).
  bool offsetLocalToTarget = false;

  void Update() override;
};

/// MaintainRelativePosition: keeps a world offset from a target, every frame and/or after all
/// per-frame updates.
class MaintainRelativePosition : public VLMBehaviour {
 public:
  Ref<Transform> toTarget;
  /// World offset from the target.
  Vector3 position;
  bool inUpdate = true;
  bool inAfterUpdate = false;

  void Update() override;
  void LateUpdate() override;

 private:
  void Apply();
};

/// MaintainIdentityOrientation: holds one world rotation whatever its parents do.
class MaintainIdentityOrientation : public VLMBehaviour {
 public:
  bool inUpdate = true;
  bool inAfterUpdate = false;
  /// Keeps the rotation it had on creation (wins over maintainSpecific).
  bool maintainStartRot = false;
  /// Keeps the rotation of the Euler angles `targetRotation`.
  bool maintainSpecific = false;
  Vector3 targetRotation;

  Quaternion kept() const { return rot_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  Quaternion rot_;
};

/// LookAt: points its forward axis at a target, world up as up.
class LookAt : public Behaviour {
 public:
  Ref<Transform> target;

  void Update() override;
};

/// FaceCamera: points its forward axis at the main camera (away from it when backwards).
class FaceCamera : public Behaviour {
 public:
  bool backwards = false;

  void Start() override;
  void Update() override;

 private:
  Ref<Transform> tx_;
};

/// FaceDirectionOfMovement: turns its object so that the side `forward` leads the way it moves.
class FaceDirectionOfMovement : public Behaviour {
 public:
  /// The side that should lead, in the object's own axes.
  Vector3 forward{0, 0, 1};
  /// Length of the arrow the editor shows.
  float arrowSize = 2;
  bool backwards = false;

  void Start() override;
  void Update() override;

 private:
  Vector3 lastPosition_;  // (0, 0, 0) at start: the first frame leads away from the origin
  Ref<Transform> tx_;
};
