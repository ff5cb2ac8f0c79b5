/*
 * Applies a rate times the frame time, to the rotation in one component and to the local scale in
 * the other. ConstantRotate::Start fixes its rate from rotation and variation, and Update reads
 * that stored rate, so later edits of the two fields have no effect.
 */
#include "framework/motion/constant_rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(ConstantRotate, Behaviour)
    .Field("rotation", &ConstantRotate::rotation)
    .Field("variation", &ConstantRotate::variation)
    .Field("local", &ConstantRotate::local);
VLM_REGISTER(ConstantScale, VLMBehaviour).Field("speed", &ConstantScale::speed);

void ConstantRotate::Start() {
  // Drawn x, then y, then z, so a seeded game turns the same way each run.
  float x = Random::Range(-variation.x, variation.x);
  float y = Random::Range(-variation.y, variation.y);
  float z = Random::Range(-variation.z, variation.z);
  // A rotation.y of 90 with a variation.y of 10 gives a rate between 80 and 100.
  realRotation_ = rotation + Vector3(x, y, z);
}

void ConstantRotate::Update() {
  Vector3 r = realRotation_ * Time::deltaTime;
  Rigidbody* body = GetComponent<Rigidbody>();
  // Torque does not move a kinematic body, so such an object is turned through its transform.
  if (body && body->isKinematic) body = nullptr;
  if (local) {
    if (body)
      body->AddRelativeTorque(r);
    else
      transform()->Rotate(r, Space::Self);
  } else {
    if (body)
      body->AddTorque(r);
    else
      transform()->Rotate(r, Space::World);
  }
}

void ConstantScale::Update() {
  Transform* t = transform();
  t->localScale = t->localScale + speed * Time::deltaTime;
}
