/*
 * Keeps a list of playing voices, each with a position in its clip's own samples, and resamples
 * and sums them into the output. Play and PlayClip add voices through Start, and Stop only begins
 * a fade. Mix or Advance then moves the voices on and removes those that have ended. Public
 * methods lock the mutex that guards this state, while Skip relies on its caller holding it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFadeSeconds = 0.01;

// Straight up to the knee, then bent smoothly towards full scale: sounds that pile up lose a
// little of their peaks instead of clipping.
float Limit(float x) {
  // The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 gives 0.8 + 0.2
  // * tanh(1), about 0.95.
  constexpr float kKnee = 0.8f, kRoom = 1.0f - kKnee;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
  return x < 0 ? -y : y;
}
}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(std::max(1, sampleRate)) {}

int Mixer::Play(std::shared_ptr<const PcmData> pcm, float gain, bool loop) {
  if (!pcm || pcm->samples.empty() || pcm->sampleRate <= 0) return 0;
  auto clip = std::make_shared<const ClipSamples>(pcm);
  return Start(std::move(clip), std::move(pcm), gain, loop);
}

int Mixer::PlayClip(std::shared_ptr<const ClipSamples> clip, float gain, bool loop, bool heard) {
  if (!clip || clip->frames() == 0 || clip->sampleRate() <= 0) return 0;
  std::shared_ptr<const PcmData> pcm = heard ? clip->pcm() : nullptr;
  return Start(std::move(clip), std::move(pcm), gain, loop);
}

void Mixer::DecodeUnheard() {
  std::vector<std::pair<int, std::shared_ptr<const ClipSamples>>> unheard;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Voice& v : voices_)
      if (!v.pcm) unheard.emplace_back(v.id, v.clip);
  }
  // Decoded without the lock: the audio thread goes on meanwhile.
  for (auto& [id, clip] : unheard) {
    // The voice may have ended while its clip was decoded, so it is looked up again by id; if it
    // is gone, the samples are dropped.
    std::shared_ptr<const PcmData> pcm = clip->pcm();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
      if (v.id == id) v.pcm = pcm;
  }
}

int Mixer::Start(std::shared_ptr<const ClipSamples> clip, std::shared_ptr<const PcmData> pcm,
                 float gain, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    // Voices are appended and erased in order, so the first one-shot found is the oldest. When all
    // are loops, the new sound is refused with 0.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return 0;
    voices_.erase(oldest);
  }
  Voice v;
  // Length and rate are read before the move leaves `clip` empty. The callers have ruled out a
  // zero length, which the fmod in Skip could not take.
  v.frames = static_cast<double>(clip->frames());
  v.rate = clip->sampleRate();
  v.clip = std::move(clip);
  v.pcm = std::move(pcm);
  // std::clamp would let NaN through, and one such voice would spoil the whole sum.
  v.gain = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
  v.loop = loop;
  if (loop) {
    v.fade = 0;
    // At 44100 Hz the fade lasts 441 output samples, so each adds 1/441.
    v.fadeStep = static_cast<float>(1.0 / (kFadeSeconds * sampleRate_));
  }
  v.id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::Stop(int voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The fade runs down from its present value, so a loop stopped halfway through its fade-in is
  // gone in half the time. Until Mix or Advance removes it, the voice still counts towards
  // kMaxVoices.
  for (Voice& v : voices_)
    if (v.id == voice) v.fadeStep = -static_cast<float>(1.0 / (kFadeSeconds * sampleRate_));
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

bool Mixer::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A negative step marks a voice as stopped, though it may still be fading out.
  return std::any_of(voices_.begin(), voices_.end(),
                     [voice](const Voice& v) { return v.id == voice && v.fadeStep >= 0; });
}

int Mixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::SetGain(int voice, float gain) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.gain = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
}

void Mixer::SetVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
  // With nothing playing there is nothing to ramp.
  if (voices_.empty()) appliedGain_ = muted_ ? 0.0f : volume_;
}

float Mixer::volume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = muted;
  if (voices_.empty()) appliedGain_ = muted_ ? 0.0f : volume_;
}

bool Mixer::muted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return muted_;
}

void Mixer::SetSampleRate(int rate) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Positions are in clip samples, so playing voices keep their place; the minimum of 1 keeps the
  // divisions by the rate valid.
  sampleRate_ = std::max(1, rate);
}

int Mixer::sampleRate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sampleRate_;
}

void Mixer::Skip(Voice& v, int frames) const {
  // A 22050 Hz clip at 44100 Hz output moves on 50 of its samples for 100 frames.
  v.position += static_cast<double>(v.rate) / sampleRate_ * frames;
  if (v.loop && v.position >= v.frames) v.position = std::fmod(v.position, v.frames);
  if (v.fadeStep != 0) {
    v.fade = std::clamp(v.fade + v.fadeStep * static_cast<float>(frames), 0.0f, 1.0f);
    if (v.fade == 1.0f && v.fadeStep > 0) v.fadeStep = 0;
  }
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) Skip(v, frames);
  // The clamp makes a finished fade exactly 0. The sign test spares a loop just started, which
  // also has fade 0 but a positive step.
  std::erase_if(voices_, [](const Voice& v) {
    return (!v.loop && v.position >= v.frames) || (v.fade == 0.0f && v.fadeStep < 0);
  });
  // No buffer was made to ramp over, so the next Mix starts from the current gain.
  appliedGain_ = muted_ ? 0.0f : volume_;
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.pcm) {
      Skip(v, frames);
      continue;
    }
    const std::vector<float>& s = v.pcm->samples;
    const double n = static_cast<double>(s.size());
    const double step = static_cast<double>(v.pcm->sampleRate) / sampleRate_;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, n);
      }
      // Linear between neighbours; a loop's last sample leads back into its first.
      size_t a = static_cast<size_t>(v.position);
      // In a clip of 4 samples, position 3.25 blends sample 3 with sample 0 in a loop; a one-shot
      // holds sample 3.
      size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      float t = static_cast<float>(v.position - static_cast<double>(a));
      if (v.fadeStep != 0) {
        v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
        if (v.fade == 1.0f && v.fadeStep > 0) v.fadeStep = 0;
      }
      out[i] += v.gain * v.fade * (s[a] + (s[b] - s[a]) * t);
      v.position += step;
      if (v.fade == 0.0f && v.fadeStep < 0) break;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return (!v.loop && v.position >= v.frames) || (v.fade == 0.0f && v.fadeStep < 0);
  });
  const float target = muted_ ? 0.0f : volume_;
  const float from = appliedGain_;
  for (int i = 0; i < frames; ++i) {
    // Going from 1 to 0 over 4 frames gives 0.75, 0.5, 0.25, 0: the last frame lands on the
    // target, where the next buffer starts.
    float g = from + (target - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
    out[i] = Limit(out[i] * g);
  }
  appliedGain_ = target;
}
