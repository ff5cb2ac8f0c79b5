#pragma once
// ParticleVFX: a VFX driven by a particle system on its object or an active descendant. Each
// enabling restarts the system and takes the effect's lifetime from the system's start lifetime;
// a hand-off stops emission so that live particles finish their lives.
#include "framework/core/vfx.h"

class ParticleSystem;

class ParticleVFX : public VFX {
 public:
  /// Shown in scene data only; the lifetime comes from the particle system.
  float DATdoesNotMatter = 0.0f;

  void OnEnable() override;
  void ParentSuiciding() override;

 private:
  ParticleSystem* System() const;
};
