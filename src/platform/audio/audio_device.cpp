/*
 * Turns frame time into whole output samples and moves the mixer on by that many, either silently
 * or by appending the mixed sound to a recording.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace {
// Whole frames due after `seconds` more, keeping the fraction for the next call.
int Due(double& owed, float seconds, int rate) {
  // Negative time counts as zero. At 44100 Hz, 0.0001 s adds 4.41: 4 is returned and 0.41 stays in
  // `owed` for the next call.
  owed += std::max(0.0f, seconds) * static_cast<double>(rate);
  int frames = static_cast<int>(owed);
  owed -= frames;
  return frames;
}
}  // namespace

void SilentDevice::Pump(Mixer& mixer, float seconds) {
  mixer.Advance(Due(owed_, seconds, mixer.sampleRate()));
}

void RecordingDevice::Pump(Mixer& mixer, float seconds) {
  int frames = Due(owed_, seconds, mixer.sampleRate());
  if (frames <= 0) return;
  size_t at = samples.size();
  samples.resize(at + static_cast<size_t>(frames));
  mixer.Mix(samples.data() + at, frames);
}

void RecordingDevice::Started(const std::string& clip, float gain, bool loop) {
  // The next Pump appends at the current end, so the sound begins there.
  starts.push_back({clip, gain, loop, samples.size()});
}

std::vector<std::string> RecordingDevice::clips() const {
  std::vector<std::string> out;
  for (const Start& s : starts) out.push_back(s.clip);
  return out;
}

float RecordingDevice::Peak(size_t from, size_t to) const {
  float peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}
