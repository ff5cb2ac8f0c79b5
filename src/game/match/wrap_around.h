#pragma once
// WrapAround: keeps a drifting object (a cloud) inside a band of x: past one end it comes back
// in at the other, so that a constant drift goes on for a whole match.
#include "platform/core/component.h"

class WrapAround : public Behaviour {
 public:
  /// The band, in the parent's (or the world's) x.
  float minX = -10;
  float maxX = 10;

  void LateUpdate() override;
};
