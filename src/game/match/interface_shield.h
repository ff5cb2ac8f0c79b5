#pragma once
// InterfaceShield: on a camera with a TouchProjector, before it. While a touch (or the pressed
// mouse) is on the screen's interface — an advert, the pause screen, any raycast target — the
// projector casts into nothing, so a press meant for the interface never also reaches a button
// or a menu item standing in the field behind it.
#include "platform/core/component.h"
#include "platform/core/object.h"

class TouchProjector;

class InterfaceShield : public Behaviour {
 public:
  /// Whether any touch the projectors relay this frame is on the interface.
  static bool TouchOnInterface();

  void Start() override;
  void Update() override;

 private:
  Ref<TouchProjector> projector_;
  int mask_ = -1;  // the projector's own mask, given back once the interface is let go
};
