/*
 * Places a wheel model from its collider each frame, then turns it about this object's right axis,
 * whether or not the wheel touches the ground.
 */
#include "framework/motion/wheel.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Wheel, VLMBehaviour)
    .Field("wheelCollider", &Wheel::wheelCollider)
    .Field("wheelModel", &Wheel::wheelModel);

void Wheel::Update() {
  WheelCollider* wc = wheelCollider.get();
  Transform* model = wheelModel.get();
  if (!wc || !model) return;
  float dt = Time::deltaTime;
  WheelHit hit;
  if (wc->GetGroundHit(hit)) {
    model->SetPosition(hit.point + hit.normal * wc->radius);
  } else {
    // Mixes two local positions, so it relies on the model and collider sharing a parent's space.
    // With 0.02 s frames, 4% of the gap closes each time.
    model->localPosition =
        Vector3::Lerp(model->localPosition, wc->transform()->localPosition, 2 * dt);
  }
  // rpm x 6 is degrees per second.
  model->Rotate(transform()->right() * (wc->rpm() * 6 * dt), Space::World);
}
