/*
 * Each frame sets the projector's cast mask to nothing while a current touch is over the UI, and
 * otherwise to the mask saved in Start.
 */
#include "game/match/interface_shield.h"

#include "framework/core/touch_projector.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/ui.h"

VLM_REGISTER(InterfaceShield, Behaviour);

bool InterfaceShield::TouchOnInterface() {
  for (const Touch& t : TouchProjector::CurrentTouches())
    if (UI::IsPointerOverUI(t.position)) return true;
  return false;
}

void InterfaceShield::Start() {
  projector_ = gameObject()->GetComponent<TouchProjector>();
  if (TouchProjector* p = projector_.get()) mask_ = p->castMask;
}

void InterfaceShield::Update() {
  TouchProjector* p = projector_.get();
  if (!p) return;
  // Written every frame, so a castMask set elsewhere after Start is overwritten here.
  p->castMask = TouchOnInterface() ? 0 : mask_;
}
