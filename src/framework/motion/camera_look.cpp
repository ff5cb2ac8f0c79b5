/*
 * Turns transforms from a target or from pointer input, once per frame. Aim gives its swivels one
 * step under a shared limit, and Swivel changes a single Euler angle of each. TouchLook computes
 * its angles afresh from the pointer's place, while SmoothMouseLook adds up input, averages the
 * recent sums and applies them to the rotation saved in Start, so Start must run before its
 * Update.
 */
#include "framework/motion/camera_look.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

VLM_REGISTER(StackedSwivels, Behaviour)
    .Field("swivelSpeed", &StackedSwivels::swivelSpeed)
    .Field("rotateThisOnYAxis", &StackedSwivels::rotateThisOnYAxis)
    .Field("rotateThisOnXAxis", &StackedSwivels::rotateThisOnXAxis)
    .Field("rotateThisOnZAxis", &StackedSwivels::rotateThisOnZAxis)
    .Field("mode", &StackedSwivels::mode)
    .Field("target", &StackedSwivels::target);
VLM_REGISTER(TouchLook, Behaviour)
    .Field("xRange", &TouchLook::xRange)
    .Field("yRange", &TouchLook::yRange);
VLM_REGISTER(SmoothMouseLook, Behaviour)
    .Field("MouseDownRequired", &SmoothMouseLook::MouseDownRequired)
    .Field("frameCounter", &SmoothMouseLook::frameCounter)
    .Field("sensitivityX", &SmoothMouseLook::sensitivityX)
    .Field("sensitivityY", &SmoothMouseLook::sensitivityY)
    .Field("minimumX", &SmoothMouseLook::minimumX)
    .Field("maximumX", &SmoothMouseLook::maximumX)
    .Field("minimumY", &SmoothMouseLook::minimumY)
    .Field("maximumY", &SmoothMouseLook::maximumY);

namespace {

// A clamp that stays defined when scene data gives the bounds the wrong way round.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// One swivel's step about its own axis (0 x, 1 y, 2 z).
void Swivel(Transform* s, int axis, const Vector3& at, float maxDegrees) {
  // Zeroing the component along the axis flattens the direction into the plane the swivel turns
  // in: for axis 1, (3, 4, 3) becomes (3, 0, 3), a yaw of 45 degrees whatever the height.
  Vector3 dir = at - s->position();
  (axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z) = 0;
  if (dir.sqrMagnitude() == 0) return;  // straight along its axis: nothing to turn towards
  Quaternion goal = Quaternion::LookRotation(dir, Vector3::up());
  Quaternion step = Quaternion::RotateTowards(s->rotation(), goal, maxDegrees);
  // The limited step may turn about several axes; copying back one angle keeps the swivel to its
  // own.
  Vector3 old = s->eulerAngles(), got = step.eulerAngles();
  Vector3 e = old;
  (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = axis == 0 ? got.x : axis == 1 ? got.y : got.z;
  s->SetEulerAngles(e);
}

}  // namespace

void StackedSwivels::Aim(const Vector3& at) {
  // At 90 degrees per second and a frame of 0.02 s, the limit is 1.8 degrees.
  float max = swivelSpeed * Time::deltaTime;
  if (Transform* s = rotateThisOnXAxis.get()) Swivel(s, 0, at, max);
  if (Transform* s = rotateThisOnYAxis.get()) Swivel(s, 1, at, max);
  if (Transform* s = rotateThisOnZAxis.get()) Swivel(s, 2, at, max);
}

void StackedSwivels::Update() {
  Transform* t = target.get();
  if (!t) return;
  // Manual matches neither case and leaves the aiming to callers of Aim.
  if (mode == Mode::FollowTargetPosition)
    Aim(t->position());
  else if (mode == Mode::CopyTargetRotation)
    Aim(transform()->position() + t->forward());
}

void TouchLook::Update() {
  Vector2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position
                                      : Vector2(Input::mousePosition().x, Input::mousePosition().y);
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A size of 0 would divide by zero below, and a negative one would give std::clamp a reversed
  // range.
  if (w <= 0 || h <= 0) return;
  float px = std::clamp(p.x, 0.0f, w), py = std::clamp(p.y, 0.0f, h);
  // With the default ranges, a pointer at (w, h) gives a pitch of -60 * 0.5 = -30 and a yaw of 0.5
  // * 90 = 45.
  transform()->SetEulerAngles(Vector3(-xRange * (py / h - 0.5f), (px / w - 0.5f) * yRange, 0));
}

void SmoothMouseLook::Start() {
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
  originalRotation_ = transform()->localRotation;
}

void SmoothMouseLook::Update() {
  float dx, dy;
  if (Input::touchCount() == 0) {
    dx = Input::GetAxis("Mouse X");
    dy = Input::GetAxis("Mouse Y");
  } else {
    Vector2 p = Input::GetTouch(0).position;
    // A touch gives its offset from the centre, not a movement, so a finger held still adds the
    // same amount again each frame.
    dx = p.x - Screen::width() * 0.5f;
    dy = p.y - Screen::height() * 0.5f;
  }
  rotationX_ += dx * sensitivityX;
  rotationY_ += dy * sensitivityY;
  rotArrayY_.push_back(rotationY_);
  rotArrayX_.push_back(rotationX_);
  // With frameCounter 20, the 20th value pushes out the oldest and 19 remain; at 1 or less the
  // list empties and the mean falls back to 0.
  if (static_cast<float>(rotArrayY_.size()) >= frameCounter) rotArrayY_.erase(rotArrayY_.begin());
  if (static_cast<float>(rotArrayX_.size()) >= frameCounter) rotArrayX_.erase(rotArrayX_.begin());
  auto mean = [](const std::vector<float>& v) {
    return v.empty() ? 0.0f : std::accumulate(v.begin(), v.end(), 0.0f) / v.size();
  };
  rotAverageY_ = Clamp(mean(rotArrayY_), minimumY, maximumY);
  // fmod keeps the sign of the mean, as the clamp range expects.
  rotAverageX_ = Clamp(std::fmod(mean(rotArrayX_), 360.0f), minimumX, maximumX);
  yQuaternion_ = Quaternion::AngleAxis(rotAverageY_, Vector3(-1, 0, 0));
  xQuaternion_ = Quaternion::AngleAxis(rotAverageX_, Vector3(0, 1, 0));
  // Yaw turns about the starting up axis and pitch about the already yawed x axis; swapping the
  // two would bring in roll.
  transform()->localRotation = originalRotation_ * xQuaternion_ * yQuaternion_;
}
