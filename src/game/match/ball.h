#pragma once
// The ball (hides itself in "HideBall" zones) and the fielders' reaction to being touched.
#include <string>

#include "platform/core/component.h"

class Ball : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void Touched(Collider* other);
};

/// Plays `animation` on the figure's AnimatedSprite whenever something starts touching it.
class OnHitByBallAnimate : public Behaviour {
 public:
  std::string animation;

  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Collider* other) override;

 private:
  void Play();
};
