/*
 * Casts a ray through the pointer in the frame mouse button 0 goes down and logs the name of each
 * object it hits.
 */
#include "framework/core/what_is_the_mouse_hitting.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"

VLM_REGISTER(WhatIsTheMouseHitting, Behaviour).Field("from", &WhatIsTheMouseHitting::from);

void WhatIsTheMouseHitting::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  // Without a main camera `from` stays empty, and the lookup is tried again on the next click.
  if (!from) from = Camera::main();
  Camera* cam = from.get();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  for (const RaycastHit& hit : Physics::RaycastAll(ray, Physics::kInfinity, Physics::AllLayers)) {
    if (hit.collider) Log::Info("Mouse ray hits " + hit.collider->gameObject()->name);
  }
}
