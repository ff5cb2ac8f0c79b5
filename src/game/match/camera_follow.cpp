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
  const Quaternion was = transform()->rotation();
  // Settled: an unchanged view lets the drawn field stay as it is. (Quaternion's == is "turns
  // alike" to a tolerance; settling needs the very same value.)
  if (was.x == aim_.x && was.y == aim_.y && was.z == aim_.z && was.w == aim_.w) return;
  float k = 1 - std::exp(-turnRate * Time::deltaTime);
  Quaternion now = Quaternion::Slerp(was, aim_, k);
  // A hair from its aim the ease would only shift the last bits, frame after frame, for ever.
  if (std::max({std::abs(now.x - aim_.x), std::abs(now.y - aim_.y), std::abs(now.z - aim_.z),
                std::abs(now.w - aim_.w)}) < 1e-6f)
    now = aim_;
  transform()->SetRotation(now);
  if (Transform* b = backdrop.get()) b->SetRotation(now);
}
