/*
 * Registers the start lifetime and emission switch by name; playing state stays out.
 */
#include "platform/render/particle_system.h"

#include "platform/reflect/reflect.h"

VLM_REGISTER(ParticleSystem, Component)
    .Field("startLifetime", &ParticleSystem::startLifetime)
    .Field("emissionEnabled", &ParticleSystem::emissionEnabled);
