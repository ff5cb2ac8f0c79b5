#include "framework/core/particle_vfx.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"
#include "platform/render/particle_system.h"

VLM_REGISTER(ParticleVFX, VFX).Field("DATdoesNotMatter", &ParticleVFX::DATdoesNotMatter);

namespace {
// By the objects' own flags and straight over the component lists: during a hand-off the
// hierarchy's flags are changing and a destroy in progress already marks every component.
ParticleSystem* FirstSystem(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) return ps;
  for (Transform* child : go->transform()->children())
    if (child->gameObject()->activeSelf())
      if (ParticleSystem* ps = FirstSystem(child->gameObject())) return ps;
  return nullptr;
}
}  // namespace

ParticleSystem* ParticleVFX::System() const { return FirstSystem(gameObject()); }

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
