// The mixer at the match's busiest (target: a buffer's mix a tiny part of the buffer's own
// length, so the sound card's thread never starves): the murmur loop under a roar, a cheer, the
// run-up, the bat and the stumps, all the game's own clips.
//   Mix1024     one sound-card buffer of 1024 samples (23 ms of sound at 44.1 kHz).
//   MixFrame    one frame's 735 samples at 60 frames a second, as the recording device mixes.
//   SilentFrame one headless frame on the silent device, which moves the voices on unheard.
// On the development machine (shared with other builds), six voices: Mix1024 21 us (0.09 % of
// the buffer's 23 ms), MixFrame 15 us, SilentFrame 26 ns.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/scene/resources.h"

namespace {

// Every clip of the match playing at once, each looped so that none ends while it is timed.
void Busy(Mixer& m) {
  UseBenchFolders("cricket-bench-audio");
  const char* loops[] = {"crowd_murmur"};
  const char* once[] = {"roar", "cheer", "run_up", "bat", "stumps"};
  for (const char* n : loops)
    m.Play(Resources::Load<AudioClip>(std::string("audio/gen/") + n + ".wav")->pcm(), 0.3f, true);
  for (const char* n : once)
    m.Play(Resources::Load<AudioClip>(std::string("audio/gen/") + n + ".wav")->pcm(), 0.8f, true);
}

void MixBuffers(benchmark::State& state, int frames) {
  Mixer m(44100);
  Busy(m);
  std::vector<float> out(static_cast<size_t>(frames));
  for (auto _ : state) {
    m.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = m.voiceCount();
  state.SetItemsProcessed(state.iterations() * frames);
}

void BM_Audio_Mix1024(benchmark::State& state) { MixBuffers(state, 1024); }
void BM_Audio_MixFrame(benchmark::State& state) { MixBuffers(state, 735); }
BENCHMARK(BM_Audio_Mix1024);
BENCHMARK(BM_Audio_MixFrame);

void BM_Audio_SilentFrame(benchmark::State& state) {
  Mixer m(44100);
  Busy(m);
  for (auto _ : state) {
    m.Advance(735);
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = m.voiceCount();
}
BENCHMARK(BM_Audio_SilentFrame);

}  // namespace

BENCHMARK_MAIN();
