#pragma once
// AudioClip: a sound asset, loaded through Resources from a WAV file ("audio/gen/bat.wav"). A
// loaded clip keeps the file's bytes and decodes them when first heard.
// Engine-owned asset: create with AudioClip::Create, free with Object::Destroy.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm.h"
#include "platform/core/object.h"

class AudioClip : public Object {
 public:
  static AudioClip* Create(PcmData pcm);
  /// A clip of a WAV file Wav::Inspect accepted with `info`.
  static AudioClip* Create(std::vector<uint8_t> wav, const WavInfo& info);
  /// A clip of the WAV file at `path` (`size` bytes) whose chunks Wav::Inspect accepted with
  /// `info`, read when first heard.
  static AudioClip* Create(std::string path, size_t size, const WavInfo& info);

  double length() const { return samples_ ? samples_->seconds() : 0.0; }
  int frequency() const { return samples_ ? samples_->sampleRate() : 0; }
  size_t samples() const { return samples_ ? samples_->frames() : 0; }
  /// Decoded on the first call; shared with the voices playing it.
  std::shared_ptr<const PcmData> pcm() const { return samples_ ? samples_->pcm() : nullptr; }
  /// The samples, decoded or not.
  const std::shared_ptr<const ClipSamples>& source() const { return samples_; }

 private:
  std::shared_ptr<const ClipSamples> samples_;
};
