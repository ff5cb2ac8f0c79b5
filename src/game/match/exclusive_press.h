#pragma once
// ExclusivePress: a press that goes down on this object's button is the button's alone. The rest
// of the game (a wait for "any key", say) does not see it, so one press has one effect.
#include "platform/core/component.h"

class ExclusivePress : public Behaviour {
 public:
  void Update() override;
};
