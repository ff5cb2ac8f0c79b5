#pragma once
// A burst of sparks where the ball leaves the bat for six: a copy of a particle-effect template
// made through PoolMaster, so it is reused when pooling is on.
#include "platform/core/component.h"

class Pooler;

/// On the ball: `HitForSix` (sent by the match when a strike scores six) spawns `burst` at the
/// ball's position.
class SixBurst : public Behaviour {
 public:
  /// The effect's template (its Pooler, usually a ParticleVFX).
  Ref<Pooler> burst;

  void HitForSix();
};
