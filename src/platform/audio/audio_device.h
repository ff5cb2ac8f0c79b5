#pragma once
// Where the mixed sound goes. A device either pulls buffers from the mixer on a thread of its
// own (a sound card) or is pumped by the frame loop with the frame's length (the silent device
// of headless runs, the recording device of tests), so sound advances with game frames there.
#include <cstdint>
#include <string>
#include <vector>

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// The output's sample rate; the mixer resamples every clip to it.
  virtual int sampleRate() const { return 44100; }
  /// "silent", "recording", or the sound card's name.
  virtual std::string name() const = 0;
  /// Called once the device is the one in use: a sound card starts pulling from `mixer` here.
  virtual void Begin(Mixer&) {}
  /// Called by the frame loop with the frame's unscaled seconds; devices with their own thread
  /// ignore it.
  virtual void Pump(Mixer&, float) {}
  /// Told of each sound started, before it is mixed.
  virtual void Started(const std::string&, float, bool) {}
  /// False for a device that only moves the voices on: their samples need not be decoded.
  virtual bool makesSamples() const { return true; }
};

/// Moves the voices on as the frame loop pumps, making no samples: voices end and loops turn as
/// they would aloud.
class SilentDevice : public AudioDevice {
 public:
  std::string name() const override { return "silent"; }
  void Pump(Mixer& mixer, float seconds) override;
  bool makesSamples() const override { return false; }

 private:
  double owed_ = 0;  ///< samples of time not yet passed on (a frame is rarely whole samples)
};

/// Keeps everything: the samples mixed, and which sounds were started when.
class RecordingDevice : public AudioDevice {
 public:
  struct Start {
    std::string clip;  ///< the clip's name
    float gain;
    bool loop;
    size_t atSample;  ///< where in `samples` it begins
  };

  std::string name() const override { return "recording"; }
  void Pump(Mixer& mixer, float seconds) override;
  void Started(const std::string& clip, float gain, bool loop) override;

  std::vector<float> samples;
  std::vector<Start> starts;
  /// The clips started, in order.
  std::vector<std::string> clips() const;
  /// The loudest of the samples `from` to `to` (or the end).
  float Peak(size_t from = 0, size_t to = SIZE_MAX) const;

 private:
  double owed_ = 0;
};
