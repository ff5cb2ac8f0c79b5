/*
 * Works out one motion vector per frame and applies it to the bodies or to the transform. With
 * actAsForce it is first summed into a velocity, which then takes the place of `motion` on either
 * path.
 */
#include "framework/motion/constant_motion.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(ConstantMotion, VLMBehaviour)
    .Field("motion", &ConstantMotion::motion)
    .Field("affectLocalPosition", &ConstantMotion::affectLocalPosition)
    .Field("applyLocalDirection", &ConstantMotion::applyLocalDirection)
    .Field("actAsForce", &ConstantMotion::actAsForce)
    .Field("actAsVelocity", &ConstantMotion::actAsVelocity)
    .Field("velocityCatchUpRate", &ConstantMotion::velocityCatchUpRate);

void ConstantMotion::Update() {
  Transform* t = transform();
  float dt = Time::deltaTime;
  Vector3 m = applyLocalDirection ? t->localRotation * motion : motion;
  if (actAsForce) {
    totalForce_ = totalForce_ + m * dt;
    m = totalForce_;
  }
  if (actAsVelocity) {
    // Capped at 1 so that a long frame lands on the target velocity without overshooting: a rate
    // of 60 over 0.02 s gives 1.2, used as 1.
    float k = std::min(velocityCatchUpRate * dt, 1.0f);
    if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::Lerp(body->velocity(), m, k));
    if (Rigidbody2D* body = rb2.get())
      body->velocity = Vector2::Lerp(body->velocity, Vector2(m.x, m.y), k);
    return;
  }
  if (affectLocalPosition)
    t->localPosition = t->localPosition + m * dt;
  else
    t->SetPosition(t->position() + m * dt);
}
