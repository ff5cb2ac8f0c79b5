#pragma once
// ParticleSystem: a stand-in for the engine's particle systems. It keeps only the state that
// effects drive (start lifetime, emission on or off, playing or not) and emits and draws
// nothing yet; a real particle module replaces it behind the same members.
#include "platform/core/component.h"

class ParticleSystem : public Component {
 public:
  /// Seconds each particle lives after it is emitted.
  float startLifetime = 5.0f;
  /// Whether the system emits new particles while playing; live ones finish either way.
  bool emissionEnabled = true;

  bool isPlaying() const { return playing_; }
  /// Starts playing from the beginning.
  void Play() { playing_ = true; }
  /// Stops playing.
  void Stop() { playing_ = false; }

 private:
  bool playing_ = false;
};
