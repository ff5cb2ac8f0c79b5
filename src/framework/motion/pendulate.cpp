/*
 * Drives rotation, position or spin from sine waves or a constant rate, through a rigid body or
 * the transform. Pendulate and SinwaveRigidbody share Wave, which takes its phase in radians, but
 * they run on different clocks. SpinRigidbody settles its speed once and then applies it at each
 * physics step.
 */
#include "framework/motion/pendulate.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Pendulate, Behaviour)
    .Field("range", &Pendulate::range)
    .Field("speed", &Pendulate::speed)
    .Field("timeOffset", &Pendulate::timeOffset)
    .Field("local", &Pendulate::local)
    .Field("useRigidbody", &Pendulate::useRigidbody);
VLM_REGISTER(SinwaveRigidbody, Behaviour)
    .Field("amount", &SinwaveRigidbody::amount)
    .Field("speed", &SinwaveRigidbody::speed)
    .Field("timeOffset", &SinwaveRigidbody::timeOffset)
    .Field("local", &SinwaveRigidbody::local);
VLM_REGISTER(SpinRigidbody, Behaviour)
    .Field("speed", &SpinRigidbody::speed)
    .Field("variation", &SpinRigidbody::variation);

namespace {
constexpr float kTwoPi = 6.2831855f;

Vector3 Wave(const Vector3& amp, const Vector3& speed, const Vector3& phase, float t) {
  return Vector3(std::sin(t * speed.x + phase.x) * amp.x, std::sin(t * speed.y + phase.y) * amp.y,
                 std::sin(t * speed.z + phase.z) * amp.z);
}
}  // namespace

void Pendulate::Awake() {
  rb_ = GetComponent<Rigidbody>();
  tx_ = transform();
  // Overwrites the field, which holds radians from here on: 0.25 becomes about 1.57, so that axis
  // is at full amplitude at time 0.
  timeOffset = timeOffset * kTwoPi;
  if (useRigidbody && !rb_)
    Log::Error("Pendulate on '" + gameObject()->name +
               "' is set to swing its rigid body but the object has none");
}

void Pendulate::Update() {
  Quaternion q = Quaternion::Euler(Wave(range, speed, timeOffset, Time::time));
  // The rigid body setting wins over local; when the body is missing, nothing turns.
  if (useRigidbody) {
    if (Rigidbody* body = rb_.get()) body->SetRotation(q);
  } else if (local) {
    tx_->localRotation = q;
  } else {
    tx_->SetRotation(q);
  }
}

void SinwaveRigidbody::Start() {
  rb_ = GetComponent<Rigidbody>();
  tx_ = transform();
  parent_ = tx_->parent();
  hadParent_ = parent_.get() != nullptr;
  // Without a parent the wave swings about the world origin.
  positionOffset_ = hadParent_ ? tx_->localPosition : Vector3(0, 0, 0);
}

void SinwaveRigidbody::LateUpdate() {
  Vector3 v = Wave(amount, speed, timeOffset, Time::fixedTime) + positionOffset_;
  Transform* p = local ? parent_.get() : nullptr;
  // A body is placed in world space, so the parent's position is added; the transform's local
  // position already counts from the parent.
  if (Rigidbody* body = rb_.get())
    body->SetPosition(p ? p->position() + v : v);
  else if (p)
    tx_->localPosition = v;
  else
    tx_->SetPosition(v);
}

void SpinRigidbody::Awake() {
  rb_ = GetComponent<Rigidbody>();
  if (!rb_) rb_ = gameObject()->AddComponent<Rigidbody>();
}

void SpinRigidbody::Start() {
  // Changes speed itself: 3 with a variation of 0.5 ends between 2.5 and 3.5.
  speed.x += Random::Range(-variation.x, variation.x);
  speed.y += Random::Range(-variation.y, variation.y);
  speed.z += Random::Range(-variation.z, variation.z);
  rb_ = GetComponent<Rigidbody>();
}

void SpinRigidbody::FixedUpdate() {
  // Set again at each step, so a collision or drag doesn't change the spin for long.
  if (Rigidbody* body = rb_.get()) body->SetAngularVelocity(speed);
}
