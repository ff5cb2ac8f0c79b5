#pragma once
// Mixer: sums the voices that are playing into a mono buffer at the output's sample rate.
// Thread-safe: the game starts and stops voices while an audio thread pulls buffers. A voice
// holds its samples, so a clip freed while it plays does not take the sound away under it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/pcm.h"

class Mixer {
 public:
  /// Voices playing at once; a new sound beyond this takes the place of the oldest one-shot.
  static constexpr int kMaxVoices = 24;

  explicit Mixer(int sampleRate = 44100);

  /// Starts `pcm` at `gain` (0..1); returns the voice's id (never 0), or 0 for no samples. A loop
  /// fades in over a few milliseconds, since it need not start at a quiet sample.
  int Play(std::shared_ptr<const PcmData> pcm, float gain, bool loop);
  /// As above; unless `heard`, the samples are not decoded (Advance needs only their length)
  /// until DecodeUnheard, and Mix plays such a voice as silence.
  int PlayClip(std::shared_ptr<const ClipSamples> clip, float gain, bool loop, bool heard = true);
  /// Decodes the samples of the voices started unheard: a device that makes samples took over.
  void DecodeUnheard();
  /// Fades the voice out over a few milliseconds (a cut would click).
  void Stop(int voice);
  /// At once: for a reset, when nothing is listening.
  void StopAll();
  /// False once it ended or was stopped.
  bool IsPlaying(int voice) const;
  int voiceCount() const;
  /// Changes a playing voice's gain (a loop faded up or down).
  void SetGain(int voice, float gain);

  /// The master volume, 0..1. Changes are ramped over the next buffer, so they never click.
  void SetVolume(float volume);
  float volume() const;
  /// Silences the output; voices go on advancing, so a loop stays where it would be.
  void SetMuted(bool muted);
  bool muted() const;

  void SetSampleRate(int rate);
  int sampleRate() const;

  /// Moves every voice on by `frames` samples without making them: what nobody hears costs
  /// next to nothing, and sounds still end and loops still turn on time.
  void Advance(int frames);

  /// Writes `frames` samples into `out`. Up to 0.8 the sum is exact; louder peaks are bent
  /// smoothly so that nothing goes past full scale.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const ClipSamples> clip;
    std::shared_ptr<const PcmData> pcm;  ///< none while unheard
    double frames = 0;                   ///< the clip's length in its own samples
    int rate = 0;
    double position = 0;  ///< in the clip's own samples
    float gain = 1;
    bool loop = false;
    int id = 0;
    float fade = 1;      ///< 0..1: a loop fades in as it starts and every voice out as it stops
    float fadeStep = 0;  ///< per output sample
  };

  int Start(std::shared_ptr<const ClipSamples> clip, std::shared_ptr<const PcmData> pcm, float gain,
            bool loop);
  /// Moves a voice on by `frames` output samples without making them.
  void Skip(Voice& v, int frames) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  int sampleRate_;
  float volume_ = 1;
  bool muted_ = false;
  float appliedGain_ = 1;  ///< the master gain the last buffer ended on
};
