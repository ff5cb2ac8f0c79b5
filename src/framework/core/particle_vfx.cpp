#include "framework/core/particle_vfx.h"

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/render/particle_system.h"

VLM_REGISTER(ParticleVFX, VFX).Field("DATdoesNotMatter", &ParticleVFX::DATdoesNotMatter);

ParticleSystem* ParticleVFX::System() const {
  return gameObject()->GetComponentInChildren<ParticleSystem>(false);
}

void ParticleVFX::OnEnable() {
  if (ParticleSystem* ps = System()) {
    destroyAfterTime = ps->startLifetime;
    ps->emissionEnabled = true;
    if (ps->isPlaying()) ps->Stop();
    ps->Play();
  }
  VFX::OnEnable();
}

void ParticleVFX::ParentSuiciding() {
  // This component alone is being removed (its object stays): nothing to hand off. When the
  // object or a parent goes, every component reads as destroying together with the object.
  if (IsDestroying() && !gameObject()->IsDestroying()) return;
  if (ParticleSystem* ps = System()) ps->emissionEnabled = false;
  VFX::ParentSuiciding();
}
