/*
 * Turns a click into events and by-name calls. Click() checks that the button can react, raises
 * the shared anyClicked, then its own clicked, and last hands each onClick entry to Invoke(),
 * which sends a message to the target object or switches it on or off. From construction to
 * destruction the button is tracked by the UI.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"

Button::Button() { ui_detail::Track(this); }
Button::~Button() { ui_detail::Untrack(this); }

bool Button::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Button::Click() {
  if (!IsInteractable()) return;
  anyClicked.Raise(*this);
  clicked.Raise();
  // Copy: a call may change or destroy this button.
  std::vector<Call> calls = onClick;
  for (const Call& c : calls) Invoke(c);
}

void Button::Invoke(const Call& call) {
  GameObject* target = call.target.get();
  if (!target) {
    // An entry left blank, with no target ever assigned and no method name, is skipped silently; a
    // lost target, or a method named without one, is logged.
    if (call.target.WasAssigned() || !call.method.empty())
      Log::Warning("Button: the target of " + call.method + " is missing");
    return;
  }
  MessageArg arg;
  switch (call.argumentKind) {
    case ArgumentKind::None: break;
    case ArgumentKind::Int: arg = MessageArg(call.intArgument); break;
    case ArgumentKind::Float: arg = MessageArg(call.floatArgument); break;
    case ArgumentKind::Bool: arg = MessageArg(call.boolArgument); break;
    case ArgumentKind::String: arg = MessageArg(call.stringArgument); break;
  }
  // Just the Bool form is handled here; SetActive with another argument kind goes out as an
  // ordinary message.
  if (call.method == "SetActive" && call.argumentKind == ArgumentKind::Bool) {
    target->SetActive(call.boolArgument);
    return;
  }
  Messages::Send(target, call.method, arg, SendMessageOptions::RequireReceiver);
}

VLM_REGISTER(Button::Call, void)
    .Field("target", &Button::Call::target)
    .Field("method", &Button::Call::method)
    .Field("argumentKind", &Button::Call::argumentKind)
    .Field("intArgument", &Button::Call::intArgument)
    .Field("floatArgument", &Button::Call::floatArgument)
    .Field("boolArgument", &Button::Call::boolArgument)
    .Field("stringArgument", &Button::Call::stringArgument);

VLM_REGISTER(Button, Behaviour)
    .Field("interactable", &Button::interactable)
    .Field("navigable", &Button::navigable)
    .Field("targetGraphic", &Button::targetGraphic)
    .Field("onClick", &Button::onClick)
    .Method("Click", &Button::Click);
