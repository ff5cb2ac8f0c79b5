#pragma once
// AudioClip: a sound asset, loaded through Resources from a WAV file ("audio/gen/bat.wav").
// Engine-owned asset: create with AudioClip::Create, free with Object::Destroy.
#include <memory>

#include "platform/audio/pcm.h"
#include "platform/core/object.h"

class AudioClip : public Object {
 public:
  static AudioClip* Create(PcmData pcm);

  double length() const { return pcm_ ? pcm_->seconds() : 0.0; }
  int frequency() const { return pcm_ ? pcm_->sampleRate : 0; }
  size_t samples() const { return pcm_ ? pcm_->samples.size() : 0; }
  /// Shared with the voices playing it.
  const std::shared_ptr<const PcmData>& pcm() const { return pcm_; }

 private:
  std::shared_ptr<const PcmData> pcm_;
};
