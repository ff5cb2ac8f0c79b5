#include "game/match/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math/vector3.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(CameraFollow, Behaviour)
    .Field("turnRate", &CameraFollow::turnRate)
    .Field("maxYaw", &CameraFollow::maxYaw)
    .Field("maxPitchUp", &CameraFollow::maxPitchUp)
    .Field("maxPitchDown", &CameraFollow::maxPitchDown)
    .Field("backdrop", &CameraFollow::backdrop)
    .Method("Release", &CameraFollow::Release);

namespace {
constexpr float kDeg = 57.29578f;
}

void CameraFollow::Start() {
  rest_ = aim_ = transform()->rotation();
  started_ = true;
}

void CameraFollow::Follow(Transform* target) {
  if (!started_) Start();
  target_ = target;
}

void CameraFollow::Release() { target_ = nullptr; }

Quaternion CameraFollow::Aim(const Vector3& at) const {
  Vector3 d = Quaternion::Inverse(rest_) * (at - transform()->position());
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  if (flat < 1e-4f || d.z <= 0) return aim_;  // beside or behind the camera: hold the last aim
  float yaw = std::clamp(std::atan2(d.x, d.z) * kDeg, -maxYaw, maxYaw);
  float pitch = std::clamp(std::atan2(d.y, flat) * kDeg, -maxPitchDown, maxPitchUp);
  // Pitch about the view's own side axis first, then yaw about its up axis.
  return rest_ * Quaternion::Euler(-pitch, yaw, 0);
}

void CameraFollow::LateUpdate() {
  if (!started_) return;
  Transform* t = target_.get();
  if (t && t->gameObject()->activeInHierarchy())
    aim_ = Aim(t->position());
  else if (!t)
    aim_ = rest_;
  float k = 1 - std::exp(-turnRate * Time::deltaTime);
  Quaternion now = Quaternion::Slerp(transform()->rotation(), aim_, k);
  transform()->SetRotation(now);
  if (Transform* b = backdrop.get()) b->SetRotation(now);
}
