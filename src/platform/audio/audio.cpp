#include "platform/audio/audio.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/resources.h"
#include "platform/services/file_io.h"

VLM_REGISTER(AudioClip, Object);

AudioClip* AudioClip::Create(PcmData pcm) {
  auto* clip = new AudioClip();
  clip->samples_ =
      std::make_shared<const ClipSamples>(std::make_shared<const PcmData>(std::move(pcm)));
  return clip;
}

AudioClip* AudioClip::Create(std::vector<uint8_t> wav, const WavInfo& info) {
  auto* clip = new AudioClip();
  clip->samples_ = std::make_shared<const ClipSamples>(std::move(wav), info);
  return clip;
}

AudioClip* AudioClip::Create(std::string path, size_t size, const WavInfo& info) {
  auto* clip = new AudioClip();
  clip->samples_ = std::make_shared<const ClipSamples>(std::move(path), size, info);
  return clip;
}

namespace {

struct State {
  Mixer mixer;
  std::unique_ptr<AudioDevice> device = std::make_unique<SilentDevice>();
  State() {
    // Pull devices advance with the frame's unscaled length: a pause does not cut a sound.
    Engine::AddFrameHook(FramePass::AudioMix,
                         [this] { device->Pump(mixer, Engine::stepDeltaTime()); });
  }
};

State& state() {
  static State s;
  return s;
}

int Start(const AudioClip* clip, float gain, bool loop) {
  if (!clip || !clip->source()) return 0;
  State& s = state();
  // A device that makes no samples needs only the clip's length.
  int voice = s.mixer.PlayClip(clip->source(), gain, loop, s.device->makesSamples());
  if (voice) s.device->Started(clip->name, gain, loop);
  return voice;
}

// What Wav::Inspect reads of a file: each chunk's header and the format chunk, at their places;
// the rest stays zero. False when the file cannot be read this way (a whole read then says why).
bool ReadChunks(const std::string& path, SparseFile& out) {
  bool ok = out.Open(path) && out.ReadAt(0, 12);
  for (size_t at = 12, chunks = 0; ok && at + 8 <= out.size() && chunks < 4096; ++chunks) {
    ok = out.ReadAt(at, 8);
    const uint8_t* c = out.bytes() + at;
    const uint32_t len = static_cast<uint32_t>(c[4]) | static_cast<uint32_t>(c[5]) << 8 |
                         static_cast<uint32_t>(c[6]) << 16 | static_cast<uint32_t>(c[7]) << 24;
    if (ok && std::memcmp(c, "fmt ", 4) == 0) ok = out.ReadAt(at + 8, std::min<size_t>(len, 64));
    at += 8 + static_cast<size_t>(len) + (len & 1);
  }
  out.Close();
  return ok;
}

Object* LoadClip(const AssetFile& file) {
  WavInfo info;
  std::string why;
  // Resources names the file; the reason says what is wrong inside it. What is checked here
  // is all a decode can find wrong, so the decode when the clip is first heard cannot fail.
  AudioClip* clip = nullptr;
  SparseFile chunks;
  if (!state().device->makesSamples() && ReadChunks(file.full, chunks)) {
    // Nothing may ever hear it: the samples are read if a device that makes them takes over.
    if (!Wav::Inspect(chunks.bytes(), chunks.size(), info, &why)) return file.Fail(why);
    clip = AudioClip::Create(file.full, chunks.size(), info);
  } else {
    std::vector<uint8_t> bytes;
    if (!file.ReadBytes(bytes)) return nullptr;
    if (!Wav::Inspect(bytes.data(), bytes.size(), info, &why)) return file.Fail(why);
    clip = AudioClip::Create(std::move(bytes), info);
  }
  clip->name = file.Stem();
  return clip;
}

[[maybe_unused]] const bool kLoaderSet = [] {
  AssetLoader loader;
  loader.load = &LoadClip;
  Resources::SetLoader(&TypeInfoOf<AudioClip>(), loader);
  return true;
}();

// Sounds and settings of one run do not carry into the next.
VLM_ON_RESET({
  Mixer& m = state().mixer;
  m.StopAll();
  m.SetVolume(1);
  m.SetMuted(false);
});

}  // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  State& s = state();
  if (!device) device = std::make_unique<SilentDevice>();
  s.mixer.SetSampleRate(device->sampleRate());
  // Sounds started unheard are heard from now on.
  if (device->makesSamples()) s.mixer.DecodeUnheard();
  s.device = std::move(device);
  s.device->Begin(s.mixer);
}

AudioDevice& Audio::device() { return *state().device; }
Mixer& Audio::mixer() { return state().mixer; }

int Audio::Play(const AudioClip* clip, float gain) { return Start(clip, gain, false); }
int Audio::PlayLoop(const AudioClip* clip, float gain) { return Start(clip, gain, true); }
void Audio::Stop(int voice) { state().mixer.Stop(voice); }
