#pragma once
// The sound card through SDL's own audio: a device that pulls mono float buffers from the mixer
// on SDL's audio thread (on the web, from the page's audio callback).
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

class SdlAudioDevice : public AudioDevice {
 public:
  /// nullptr, with SDL's reason in `error`, when no output can be opened (no sound card, or
  /// SDL_AUDIODRIVER names a driver that is not there).
  static std::unique_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int sampleRate() const override { return rate_; }
  std::string name() const override { return name_; }
  void Begin(Mixer& mixer) override;
  /// The samples of one buffer SDL asks for.
  int bufferFrames() const { return frames_; }

 private:
  SdlAudioDevice() = default;
  static void Pull(void* self, unsigned char* stream, int len);
  unsigned id_ = 0;
  Mixer* mixer_ = nullptr;  ///< set under the device's lock
  int rate_ = 44100;
  int frames_ = 0;
  std::string name_;
};
