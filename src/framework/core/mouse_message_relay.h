#pragma once
// MouseMessageRelay: pointer events for the collider on its scene object, raised by the
// TouchProjectors on the cameras, so that components elsewhere (menu items, buttons) can react
// to touches on an object that is not their own.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"

class MouseMessageRelay : public Behaviour {
 public:
  using Relay = std::function<void(MouseMessageRelay*)>;
  using RelayEvent = Event<MouseMessageRelay*>;

  RelayEvent OnDown;        ///< a touch began on this object
  RelayEvent OnUp;          ///< a touch that was on this object ended
  RelayEvent OnUpAsButton;  ///< ended here, having begun here and never left
  RelayEvent OnEnter;       ///< a touch came onto this object (also on touch-down)
  RelayEvent OnExit;        ///< a touch left this object (also after touch-up)
  RelayEvent OnDrag;        ///< a touch moved on this object
  RelayEvent OnOver;        ///< a touch is on this object this frame

  bool allowMultitouch = false;
  /// Index in the current touches of the touch that last hit this object; set before that
  /// touch's events.
  int touchIndex = 0;

  void OnTouchDown() { CallIfNotNull(OnDown); }
  void OnTouchUp() { CallIfNotNull(OnUp); }
  void OnTouchUpAsButton() { CallIfNotNull(OnUpAsButton); }
  void OnTouchEnter() { CallIfNotNull(OnEnter); }
  void OnTouchExit() { CallIfNotNull(OnExit); }
  void OnTouchDrag() { CallIfNotNull(OnDrag); }
  void OnTouchOver() { CallIfNotNull(OnOver); }
  void CallIfNotNull(const RelayEvent& relay) {
    if (!relay.empty()) relay.Raise(this);
  }

  /// Makes sure every camera has a TouchProjector to feed the relays.
  void Start() override;
};
