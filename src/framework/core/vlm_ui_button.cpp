/*
 * Turns the relay's pointer events into a look and a pressed state, and raises the button's own
 * events. Start finds the renderers and hooks the handlers to the relay; a handler changes the
 * look first when auto_ is set and ends in SetDownState, which ignores a state already held.
 * Update reads the same flag to raise onHold.
 */
#include "framework/core/vlm_ui_button.h"

#include "framework/animation/uv_quad.h"
#include "framework/core/mouse_message_relay.h"
#include "framework/render/nineslice_mesh_renderer.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(VlmUIButton, Behaviour)
    .Field("uvsUp", &VlmUIButton::uvsUp)
    .Field("uvsDown", &VlmUIButton::uvsDown)
    .Field("ninesliceUp", &VlmUIButton::ninesliceUp)
    .Field("ninesliceDown", &VlmUIButton::ninesliceDown)
    .Field("auto", &VlmUIButton::auto_)
    .Field("quad", &VlmUIButton::quad)
    .Field("nmr", &VlmUIButton::nmr);

void VlmUIButton::Start() {
  quad = gameObject()->GetComponent<UVQuad>();
  nmr = gameObject()->GetComponent<NinesliceMeshRenderer>();
  if (gameObject()->GetComponent<Collider>()) {
    MouseMessageRelay* relay = gameObject()->GetOrAddComponent<MouseMessageRelay>();
    relay_ = relay;
    // The handlers hold a Ref and check it when called, so one that outlives the button does
    // nothing.
    Ref<VlmUIButton> self(this);
    auto call = [self](void (VlmUIButton::*fn)()) {
      return [self, fn](MouseMessageRelay*) {
        if (VlmUIButton* b = self.get()) (b->*fn)();
      };
    };
    relay->OnDown.Subscribe(call(&VlmUIButton::PointerDown), this);
    relay->OnExit.Subscribe(call(&VlmUIButton::PointerUp), this);
    relay->OnUp.Subscribe(call(&VlmUIButton::PointerUp), this);
    relay->OnUpAsButton.Subscribe(call(&VlmUIButton::PointerUpAsButton), this);
  }
  if (auto_) SetUp();
}

void VlmUIButton::OnDestroy() {
  // The relay may be gone first. `this` is the owner given to Subscribe, so other subscribers keep
  // their handlers.
  if (MouseMessageRelay* r = relay_.get()) {
    for (auto* e : {&r->OnDown, &r->OnExit, &r->OnUp, &r->OnUpAsButton}) e->UnsubscribeAll(this);
  }
}

void VlmUIButton::Update() {
  if (Down()) onHold.Raise(this);
}

void VlmUIButton::SetUp() {
  if (UVQuad* q = quad.get()) q->SetUVS(uvsUp);
  if (NinesliceMeshRenderer* n = nmr.get()) {
    n->uvRegion = ninesliceUp;
    n->refresh = true;
  }
}

void VlmUIButton::SetDown() {
  if (UVQuad* q = quad.get()) q->SetUVS(uvsDown);
  if (NinesliceMeshRenderer* n = nmr.get()) {
    n->uvRegion = ninesliceDown;
    n->refresh = true;
  }
}

void VlmUIButton::SetDownState(bool v) {
  // Leaving the collider while pressed runs PointerUp; an OnUp that follows finds _down already
  // false, so onUp is not raised twice.
  if (v == _down) return;
  if (_down) {
    onUp.Raise(this);
    if (!_down) onDown.Raise(this);  // a handler let it go already: it was pressed anew
  } else {
    onDown.Raise(this);
  }
  _down = v;
}

void VlmUIButton::PointerDown() {
  if (auto_) SetDown();
  SetDownState(true);
}

void VlmUIButton::PointerUp() {
  if (auto_) SetUp();
  SetDownState(false);
}

void VlmUIButton::PointerUpAsButton() {
  if (auto_) SetUp();
  // Raised ahead of SetDownState, so a button still down reports the click before onUp.
  onUpAsButton.Raise(this);
  SetDownState(false);
}
