#pragma once
// A puff of dust where the ball comes down on the ground, and the puff itself: a copy of a
// template made and got rid of through PoolMaster (so it is reused when pooling is on).
#include <string>

#include "platform/core/component.h"
#include "platform/core/math/color.h"

class Pooler;

/// On the ball: a puff from `dust` at the contact point of every landing on an object tagged
/// `groundTag` that comes down at `minFallSpeed` or faster (rolling makes no dust).
class BounceDust : public Behaviour {
 public:
  /// The puff's template (its Pooler).
  Ref<Pooler> dust;
  std::string groundTag = "Ground";
  /// Metres per second downwards at the contact.
  float minFallSpeed = 1.5f;

  void OnCollisionEnter(const Collision& c) override;
};

/// Grows from `startScale` to `endScale` and fades its sprite out over the lifetime that the
/// object's DestroyAfterTime gives it, from each enabling (a copy from a pool starts over).
class DustPuff : public Behaviour {
 public:
  float startScale = 0.6f;
  float endScale = 1.6f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Show(float t);
  float age_ = 0;
  float lifetime_ = 1;
  Color tint_{1, 1, 1, 1};
};
