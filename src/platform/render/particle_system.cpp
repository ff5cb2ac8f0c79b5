#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(ParticleSystem, Renderer)
    .Field("startLifetime", &ParticleSystem::startLifetime)
    .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
    .Field("startSpeed", &ParticleSystem::startSpeed)
    .Field("startSize", &ParticleSystem::startSize)
    .Field("startColor", &ParticleSystem::startColor)
    .Field("rateOverTime", &ParticleSystem::rateOverTime)
    .Field("coneAngle", &ParticleSystem::coneAngle)
    .Field("gravityModifier", &ParticleSystem::gravityModifier)
    .Field("duration", &ParticleSystem::duration)
    .Field("looping", &ParticleSystem::looping)
    .Field("playOnAwake", &ParticleSystem::playOnAwake)
    .Field("maxParticles", &ParticleSystem::maxParticles)
    .Field("fadeOut", &ParticleSystem::fadeOut);

void ParticleSystem::Awake() {
  // Each system gets its own stream, decided by where it sits in memory order of creation.
  rng_ ^= static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  stopped_ = false;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  stopped_ = true;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

float ParticleSystem::Next01() {
  // xorshift32: cheap and good enough for spray directions.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  if (startLifetime <= 0) return;  // such particles would die before they are seen
  int room = std::max(0, maxParticles - particleCount());
  count = std::min(count, room);
  const Transform* t = transform();
  Vector3 origin = t->position();
  Vector3 up = t->up(), right = t->right(), fwd = t->forward();
  float maxCos = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f);
  for (int i = 0; i < count; ++i) {
    // Uniform over the spherical cap around `up`.
    float cosA = 1.0f - Next01() * (1.0f - maxCos);
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    float phi = Next01() * 6.2831853f;
    Vector3 dir = up * cosA + right * (sinA * std::cos(phi)) + fwd * (sinA * std::sin(phi));
    particles_.push_back({origin, dir * startSpeed, 0.0f, startLifetime});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0 || !std::isfinite(dt))
    throw InvalidOperationError("ParticleSystem on '" + gameObject()->name +
                                "': Simulate needs a finite time step of 0 or more, got " +
                                std::to_string(dt));
  Vector3 gravity(0, -9.81f * gravityModifier, 0);
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    particles_[out++] = p;
  }
  particles_.resize(out);

  if (playing_ && !stopped_) {
    float emitTime = dt;
    time_ += dt;
    if (time_ >= duration) {
      if (looping && duration > 0) {
        time_ = std::fmod(time_, duration);
      } else {
        emitTime = std::max(0.0f, dt - (time_ - duration));
        stopped_ = true;
      }
    }
    if (emissionEnabled && rateOverTime > 0) {
      emitDebt_ += rateOverTime * emitTime;
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
  }
  if (stopped_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
  if (playing_ || !particles_.empty()) Simulate(Time::deltaTime);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform()->position(), Vector3(0, 0, 0));
  Vector3 lo = particles_[0].position, hi = lo;
  for (const Particle& p : particles_) {
    lo = Vector3(std::min(lo.x, p.position.x), std::min(lo.y, p.position.y),
                 std::min(lo.z, p.position.z));
    hi = Vector3(std::max(hi.x, p.position.x), std::max(hi.y, p.position.y),
                 std::max(hi.z, p.position.z));
  }
  Bounds b((lo + hi) * 0.5f, hi - lo);
  b.Expand(startSize);
  return b;
}
