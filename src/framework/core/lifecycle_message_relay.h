#pragma once
// LifecycleMessageRelay: its scene object's when-disabled callback as an event.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"

class LifecycleMessageRelay : public Behaviour {
 public:
  using Relay = std::function<void(LifecycleMessageRelay*)>;
  Event<LifecycleMessageRelay*> onDisable;

  void OnDisable() override {
    if (!onDisable.empty()) onDisable.Raise(this);
  }
};
