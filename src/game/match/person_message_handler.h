#pragma once
// Relay on the animated figures: their frame messages PitchNow and HitNow reach the match.
#include "platform/core/component.h"

class PersonMessageHandler : public Behaviour {
 public:
  void PitchNow();
  void HitNow();
};
