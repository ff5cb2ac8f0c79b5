/*
 * Rewrites a position or rotation each frame from a target, the main camera, a rotation chosen in
 * Awake or the object's own last movement. When the target or camera is missing, the transform is
 * left as it is. The components with an inAfterUpdate flag can write in LateUpdate too, which
 * catches changes made by updates that ran after their own.
 */
#include "framework/motion/followers.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"

VLM_REGISTER(CopyPosition, VLMBehaviour)
    .Field("target", &CopyPosition::target)
    .Field("offset", &CopyPosition::offset)
    .Field("offsetLocalToTarget", &CopyPosition::offsetLocalToTarget);
VLM_REGISTER(MaintainRelativePosition, VLMBehaviour)
    .Field("toTarget", &MaintainRelativePosition::toTarget)
    .Field("position", &MaintainRelativePosition::position)
    .Field("inUpdate", &MaintainRelativePosition::inUpdate)
    .Field("inAfterUpdate", &MaintainRelativePosition::inAfterUpdate);
VLM_REGISTER(MaintainIdentityOrientation, VLMBehaviour)
    .Field("inUpdate", &MaintainIdentityOrientation::inUpdate)
    .Field("inAfterUpdate", &MaintainIdentityOrientation::inAfterUpdate)
    .Field("maintainStartRot", &MaintainIdentityOrientation::maintainStartRot)
    .Field("maintainSpecific", &MaintainIdentityOrientation::maintainSpecific)
    .Field("targetRotation", &MaintainIdentityOrientation::targetRotation);
VLM_REGISTER(LookAt, Behaviour).Field("target", &LookAt::target);
VLM_REGISTER(FaceCamera, Behaviour).Field("backwards", &FaceCamera::backwards);
VLM_REGISTER(FaceDirectionOfMovement, Behaviour)
    .Field("forward", &FaceDirectionOfMovement::forward)
    .Field("arrowSize", &FaceDirectionOfMovement::arrowSize)
    .Field("backwards", &FaceDirectionOfMovement::backwards);

void CopyPosition::Update() {
  Transform* t = target.get();
  if (!t) return;
  // With offset (0, 0, -2) and a target yawed by 90 degrees, the turned offset is (-2, 0, 0),
  // still behind the target; unturned it stays (0, 0, -2) in the world.
  transform()->SetPosition(t->position() + (offsetLocalToTarget ? t->rotation() * offset : offset));
}

void MaintainRelativePosition::Apply() {
  if (Transform* t = toTarget.get()) transform()->SetPosition(t->position() + position);
}
void MaintainRelativePosition::Update() {
  if (inUpdate) Apply();
}
void MaintainRelativePosition::LateUpdate() {
  if (inAfterUpdate) Apply();
}

void MaintainIdentityOrientation::Awake() {
  // The base call fills tx, rb and rb2. The rotation is then chosen once, so later changes to
  // targetRotation or the two maintain flags have no effect.
  VLMBehaviour::Awake();
  if (maintainStartRot)
    rot_ = transform()->rotation();
  else if (maintainSpecific)
    rot_ = Quaternion::Euler(targetRotation);
  else
    rot_ = Quaternion::identity();
}
void MaintainIdentityOrientation::Update() {
  if (inUpdate) transform()->SetRotation(rot_);
}
// A parent may have turned since Update; writing the world rotation here undoes that within the
// same frame.
void MaintainIdentityOrientation::LateUpdate() {
  if (inAfterUpdate) transform()->SetRotation(rot_);
}

void LookAt::Update() {
  if (Transform* t = target.get()) transform()->LookAt(t->position(), Vector3::up());
}

void FaceCamera::Start() { tx_ = transform(); }

void FaceCamera::Update() {
  // Looked up each frame, so a change of main camera is followed.
  Camera* cam = Camera::main();
  Transform* t = tx_.get();
  if (!cam || !t) return;
  Vector3 toCam = cam->transform()->position() - t->position();
  if (toCam.sqrMagnitude() == 0) return;  // on the camera: no way to face
  t->SetForward(backwards ? toCam * -1.0f : toCam);
}

void FaceDirectionOfMovement::Start() { tx_ = transform(); }

void FaceDirectionOfMovement::Update() {
  Transform* t = tx_.get();
  if (!t) return;
  Vector3 now = t->position();
  Vector3 d = now - lastPosition_;
  // Standing still gives no direction, so the last facing stays.
  if (d.x == 0 && d.y == 0 && d.z == 0) return;
  Vector3 from = t->TransformDirection(forward);
  Vector3 to = backwards ? d * -1.0f : d;
  // Multiplying from the left applies the turn in world space. With forward (0, 0, 1) on an
  // unturned object, a move of (2, 0, 0) gives a turn of 90 degrees about y.
  t->SetRotation(Quaternion::FromToRotation(from, to) * t->rotation());
  lastPosition_ = now;
}
