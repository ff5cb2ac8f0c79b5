#include "platform/audio/audio.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/resources.h"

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

Object* LoadClip(const AssetFile& file) {
  std::vector<uint8_t> bytes;
  if (!file.ReadBytes(bytes)) return nullptr;
  WavInfo info;
  std::string why;
  // Resources names the file; the reason says what is wrong inside it. What is checked here
  // is all a decode can find wrong, so the decode when the clip is first heard cannot fail.
  if (!Wav::Inspect(bytes.data(), bytes.size(), info, &why)) return file.Fail(why);
  AudioClip* clip = AudioClip::Create(std::move(bytes), info);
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
