#pragma once
// Button: a UI control that raises a click when pressed and released inside its rectangle (by
// the mouse or a touch; see ui.h for the input pass). The click raises `clicked`, then calls
// every `onClick` entry by name on its target object, with a required receiver so that a
// misspelt method shows in the log.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"

class GameObject;
class Graphic;

class Button : public Behaviour {
 public:
  VLM_ENUM(ArgumentKind, None, Int, Float, Bool, String);

  Button();
  ~Button() override;

  /// One by-name call of the click.
  struct Call {
    Ref<GameObject> target;
    std::string method;
    ArgumentKind argumentKind = ArgumentKind::None;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
  };

  bool interactable = true;
  /// Whether the keyboard and a controller can select it (see navigation.h); the swing and
  /// pause buttons have keys of their own.
  bool navigable = true;
  std::vector<Call> onClick;
  /// The graphic that shows the button (informational; hit testing uses the rectangle).
  Ref<Graphic> targetGraphic;

  /// Raised on each click, before the onClick calls.
  Event<> clicked;
  /// Raised on every button's click, before its own `clicked` (the menu's click sound).
  static inline Event<const Button&> anyClicked;
  /// Raised when the pointer or a finger goes down on the button, and when that press ends
  /// (before its click, if it makes one; also when a touch is cancelled).
  Event<> pressed;
  Event<> released;

  /// Clicks the button now if it is interactable, enabled and on an active object.
  void Click();
  /// Enabled, on an active object and interactable.
  bool IsInteractable() const;

  /// Calls one entry: "SetActive" with a bool switches the target object itself; anything else
  /// is a by-name message to its components.
  static void Invoke(const Call& call);
};
