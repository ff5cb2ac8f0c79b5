#pragma once
// Audio: the game's sound output. One mixer feeds one device: silent until a back end with a
// sound card sets its own (headless runs and tests stay silent, or record). The master volume
// and mute live on the mixer; keeping them between runs is the caller's business.
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

class AudioClip;

struct Audio {
  /// Replaces the device (nullptr: the silent one). Sounds playing carry on into the new one.
  static void SetDevice(std::unique_ptr<AudioDevice> device);
  static AudioDevice& device();
  static Mixer& mixer();

  /// Starts a clip once; returns the voice (0 when the clip is missing or empty).
  static int Play(const AudioClip* clip, float gain = 1);
  /// Starts a clip that repeats until stopped.
  static int PlayLoop(const AudioClip* clip, float gain = 1);
  static void Stop(int voice);

  static void SetVolume(float volume) { mixer().SetVolume(volume); }
  static float volume() { return mixer().volume(); }
  static void SetMuted(bool muted) { mixer().SetMuted(muted); }
  static bool muted() { return mixer().muted(); }
};
