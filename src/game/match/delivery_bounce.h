#pragma once
// On the ball: a delivered ball bounces off the pitch as a cricket ball does, keeping its pace
// along the ground, so that it reaches the bat when its flight says. Only between the release
// and the hit; a hit ball lands as the physics world has it.
#include "platform/core/component.h"

class DeliveryBounce : public Behaviour {
 public:
  /// Height of the pitch's surface.
  float groundY = 0;
  /// The ball's radius.
  float radius = 0.12f;
  /// Share of the downward speed the ball comes up with.
  float bounciness = 0.55f;

  /// From a release until Disarm.
  void Arm() { armed_ = true; }
  void Disarm() { armed_ = false; }
  bool Armed() const { return armed_; }

  void FixedUpdate() override;

 private:
  bool armed_ = false;
};
