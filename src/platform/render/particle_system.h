#pragma once
// ParticleSystem: emits particles from its object and moves them in world space; the render
// list draws them as one batch of camera-facing quads textured by the material's main texture.
// Emission and particle spread use the system's own random stream, so effects never shift the
// game's shared random sequence.
#include <cstdint>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Renderer {
 public:
  /// Seconds each particle lives after it is emitted.
  float startLifetime = 5.0f;
  /// Whether the system emits new particles while playing; live ones finish either way.
  bool emissionEnabled = true;
  /// World units per second, along a random direction in the emission cone.
  float startSpeed = 5.0f;
  /// Quad side in world units.
  float startSize = 1.0f;
  Color startColor{1, 1, 1, 1};
  /// Particles per second while emitting.
  float rateOverTime = 10.0f;
  /// Half-angle in degrees of the cone about the object's up axis (180: every direction).
  float coneAngle = 25.0f;
  /// Multiples of the world's gravity (9.81 down).
  float gravityModifier = 0.0f;
  /// Seconds of emission per cycle; a looping system starts a new cycle after it.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = false;
  /// Live particles never exceed this; emission waits for room.
  int maxParticles = 1000;
  /// Fades each particle's alpha to 0 over its life.
  bool fadeOut = true;

  /// Playing: emitting (when enabled) or with particles still alive after a stop.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !stopped_ && emissionEnabled; }
  /// Starts playing from the beginning of a cycle; live particles carry on.
  void Play();
  /// Stops emitting; live particles finish their lives (all go at once with `clear`).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now, playing or not (within maxParticles).
  void Emit(int count);
  /// Advances the system by `dt` seconds (the per-frame update does this with the frame time).
  void Simulate(float dt);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  Bounds bounds() const override;
  void Awake() override;
  void Update() override;

 private:
  float Next01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool stopped_ = false;
  float time_ = 0;
  float emitDebt_ = 0;  // fraction of a particle owed to the next frame
  uint32_t rng_ = 0x9E3779B9u;
};

namespace render_detail {
/// Every live particle of `ps` as one camera-facing quad in `batch` (one draw for the whole
/// system), far ones first; particles outside the clip range are left out. False when none
/// shows.
bool ParticleItem(const Camera::Projector& proj, float nearClip, float farClip,
                  const ParticleSystem* ps, DrawBatch& batch);
}  // namespace render_detail
