// The mixer: voices summed sample for sample, gains and the master volume, mute, loops and
// one-shots, resampling, stopping without a click, the voice limit and the limiter.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<const PcmData> Pcm(std::vector<float> s, int rate = 1000) {
  auto p = std::make_shared<PcmData>();
  p->sampleRate = rate;
  p->samples = std::move(s);
  return p;
}

std::vector<float> Mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(MixerTest, SumsVoicesWithTheirGainsAndTheMasterVolume) {
  struct Case {
    const char* name;
    float gainA, gainB, volume;
  };
  const Case cases[] = {{"both full", 1, 1, 1},
                        {"one quieter", 0.5f, 1, 1},
                        {"master at a quarter", 1, 0.5f, 0.25f},
                        {"silent voice", 0, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Mixer m(1000);
    m.SetVolume(k.volume);
    std::vector<float> a = {0.1f, 0.2f, -0.3f, 0.4f}, b = {0.05f, -0.1f, 0.1f};
    m.Play(Pcm(a), k.gainA, false);
    m.Play(Pcm(b), k.gainB, false);
    std::vector<float> out = Mix(m, 6);
    for (size_t i = 0; i < out.size(); ++i) {
      float want =
          ((i < a.size() ? a[i] * k.gainA : 0) + (i < b.size() ? b[i] * k.gainB : 0)) * k.volume;
      EXPECT_NEAR(out[i], want, 1e-6) << "sample " << i;
    }
    // Both ended within the buffer and were let go.
    EXPECT_EQ(m.voiceCount(), 0);
  }
}

TEST(MixerTest, LoopsWrapAndOneShotsEndAcrossBuffers) {
  Mixer m(1000);
  int loop = m.Play(Pcm({0.1f, 0.2f, 0.3f}), 1, true);
  int once = m.Play(Pcm({0.5f, 0.5f, 0.5f, 0.5f, 0.5f}), 1, false);
  // A loop fades in over its first 10 ms (10 samples here), so let it settle first.
  Mix(m, 30);
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_FALSE(m.IsPlaying(once));
  std::vector<float> out = Mix(m, 6);
  // 30 samples in, the loop is back at its start.
  const float want[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-6) << "sample " << i;
}

TEST(MixerTest, AdvancingUnheardLeavesEveryVoiceWhereMixingWouldHave) {
  // A loop fading in, a one-shot that ends on the way or not, and a voice fading out.
  for (int skip : {3, 17, 40}) {
    SCOPED_TRACE(skip);
    Mixer mixed(1000), advanced(1000);
    for (Mixer* m : {&mixed, &advanced}) {
      m->Play(Pcm({0.1f, 0.2f, 0.3f, -0.2f, -0.1f}), 1, true);
      m->Play(Pcm(std::vector<float>(20, 0.25f), 500), 0.5f, false);
      int stopping = m->Play(Pcm(std::vector<float>(100, 0.3f)), 1, false);
      m->Stop(stopping);
    }
    Mix(mixed, skip);
    advanced.Advance(skip);
    EXPECT_EQ(advanced.voiceCount(), mixed.voiceCount());
    std::vector<float> a = Mix(mixed, 30), b = Mix(advanced, 30);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << "sample " << i;
  }
}

TEST(MixerTest, MuteSilencesWhileTheLoopGoesOnTurning) {
  Mixer m(1000);
  m.Play(Pcm({0.1f, 0.2f, 0.3f, 0.4f}), 1, true);
  Mix(m, 20);
  m.SetMuted(true);
  Mix(m, 8);  // the ramp down
  for (float s : Mix(m, 10)) EXPECT_EQ(s, 0.0f);
  m.SetMuted(false);
  Mix(m, 6);  // the ramp up: 44 samples played in all
  std::vector<float> out = Mix(m, 4);
  EXPECT_NEAR(out[0], 0.1f, 1e-6);
  EXPECT_NEAR(out[3], 0.4f, 1e-6);
  EXPECT_FALSE(m.muted());
}

TEST(MixerTest, VolumeChangesWhilePlayingRampInsteadOfJumping) {
  Mixer m(1000);
  m.Play(Pcm(std::vector<float>(400, 0.5f)), 1, false);
  Mix(m, 10);
  m.SetVolume(0);
  std::vector<float> out = Mix(m, 100);
  for (size_t i = 1; i < out.size(); ++i) {
    EXPECT_LE(out[i], out[i - 1] + 1e-7f);
    EXPECT_LT(out[i - 1] - out[i], 0.01f) << "a step at sample " << i;
  }
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(MixerTest, StopFadesOutInsteadOfCutting) {
  Mixer m(1000);
  int v = m.Play(Pcm(std::vector<float>(1000, 0.6f)), 1, false);
  Mix(m, 5);
  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  std::vector<float> out = Mix(m, 20);
  EXPECT_GT(out[0], 0.5f);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LT(out[i - 1] - out[i], 0.07f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(m.voiceCount(), 0);
}

TEST(MixerTest, ClipsAtOtherRatesAreResampledToTheOutput) {
  struct Case {
    int clipRate, outRate;
    int frames;  // output samples the clip lasts
  };
  const Case cases[] = {{500, 1000, 8}, {2000, 1000, 2}, {22050, 44100, 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.clipRate) + " Hz into " + std::to_string(k.outRate) + " Hz");
    Mixer m(k.outRate);
    m.Play(Pcm({0.0f, 0.2f, 0.4f, 0.6f}, k.clipRate), 1, false);
    std::vector<float> out = Mix(m, 12);
    int last = -1;
    for (int i = 0; i < 12; ++i)
      if (out[i] != 0) last = i;
    EXPECT_EQ(last + 1, k.frames);
    // Upsampling lands between the clip's samples on their straight line.
    if (k.clipRate * 2 == k.outRate) {
      EXPECT_NEAR(out[1], 0.1f, 1e-6);
    }
  }
}

TEST(MixerTest, PilesOfSoundAreBentBelowFullScaleAndQuietOnesLeftExact) {
  Mixer m(1000);
  for (int i = 0; i < 6; ++i) m.Play(Pcm({0.1f, 0.3f, 0.5f, -0.5f}), 1, false);
  std::vector<float> out = Mix(m, 4);
  EXPECT_NEAR(out[0], 0.6f, 1e-6);  // under the knee: the plain sum
  EXPECT_GT(out[1], 0.8f);
  EXPECT_LT(out[1], 1.0f);
  EXPECT_GT(out[2], out[1]);  // louder stays louder
  EXPECT_LE(out[2], 1.0f);
  EXPECT_NEAR(out[3], -out[2], 1e-6);
}

TEST(MixerTest, ANewSoundBeyondTheLimitReplacesTheOldestOneShotNeverALoop) {
  Mixer m(1000);
  int loop = m.Play(Pcm({0.1f}), 1, true);
  std::vector<int> shots;
  for (int i = 1; i < Mixer::kMaxVoices; ++i) shots.push_back(m.Play(Pcm({0.1f, 0.1f}), 1, false));
  ASSERT_EQ(m.voiceCount(), Mixer::kMaxVoices);
  int extra = m.Play(Pcm({0.2f}), 1, false);
  EXPECT_NE(extra, 0);
  EXPECT_EQ(m.voiceCount(), Mixer::kMaxVoices);
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_FALSE(m.IsPlaying(shots.front()));
  EXPECT_TRUE(m.IsPlaying(shots.back()));
  // Nothing to play gives no voice.
  EXPECT_EQ(m.Play(nullptr, 1, false), 0);
  EXPECT_EQ(m.Play(Pcm({}), 1, false), 0);
}

}  // namespace
