// The sound output as the frame loop drives it: a device without a thread of its own gets each
// frame's unscaled length of sound (a paused game still sounds), is told of every sound started,
// and a reset leaves nothing playing and the volume as it starts.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_fixture.h"

namespace {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto device = std::make_unique<RecordingDevice>();
    rec = device.get();
    Audio::SetDevice(std::move(device));
  }
  void TearDown() override {
    Audio::SetDevice(nullptr);
    EngineTest::TearDown();
  }
  AudioClip* Clip(const char* name, size_t samples, float value) {
    PcmData pcm;
    pcm.samples.assign(samples, value);
    AudioClip* c = AudioClip::Create(pcm);
    c->name = name;
    return c;
  }
  RecordingDevice* rec = nullptr;
};

TEST_F(AudioTest, EachFrameMixesItsUnscaledLengthAndPausesDoNotStopTheSound) {
  AudioClip* knock = Clip("knock", 4410, 0.5f);  // 0.1 s
  ASSERT_NE(Audio::Play(knock, 0.5f), 0);
  EXPECT_EQ(Audio::Play(nullptr), 0);
  ASSERT_EQ(rec->clips(), std::vector<std::string>{"knock"});
  EXPECT_FLOAT_EQ(rec->starts[0].gain, 0.5f);
  Time::timeScale = 0;
  Step(3);  // 3 x 735 samples, paused
  EXPECT_EQ(rec->samples.size(), 3u * 735u);
  EXPECT_NEAR(rec->samples[0], 0.25f, 1e-6);
  // A frame of 13 ms is 573.3 samples: the fractions carry on rather than being dropped.
  Time::timeScale = 1;
  Step(7, 0.013f);
  EXPECT_EQ(rec->samples.size(), 3u * 735u + 4013u);
  EXPECT_EQ(Audio::mixer().voiceCount(), 0) << "the knock is over";
  EXPECT_EQ(rec->samples.back(), 0.0f);
}

// A clip loaded from a file is decoded only once something hears it: on the silent device its
// voices move on by its length alone, and they sound once a device that makes samples takes over.
TEST_F(AudioTest, AFileClipDecodesOnlyWhenHeard) {
  PcmData pcm;
  pcm.samples.assign(4410, 0.5f);  // 0.1 s
  std::vector<uint8_t> wav = Wav::Encode(pcm);
  WavInfo info;
  ASSERT_TRUE(Wav::Inspect(wav.data(), wav.size(), info, nullptr));
  AudioClip* hum = AudioClip::Create(wav, info);
  hum->name = "hum";
  AudioClip* tick = AudioClip::Create(wav, info);
  EXPECT_DOUBLE_EQ(hum->length(), 0.1);
  EXPECT_EQ(hum->samples(), 4410u);

  Audio::SetDevice(nullptr);
  ASSERT_NE(Audio::PlayLoop(hum), 0);
  int once = Audio::Play(tick);
  ASSERT_NE(once, 0);
  Step(7);  // past the one-shot's end
  EXPECT_FALSE(Audio::mixer().IsPlaying(once));
  EXPECT_EQ(Audio::mixer().voiceCount(), 1) << "the loop turns on";
  EXPECT_FALSE(hum->source()->decoded());
  EXPECT_FALSE(tick->source()->decoded());

  auto device = std::make_unique<RecordingDevice>();
  rec = device.get();
  Audio::SetDevice(std::move(device));
  EXPECT_TRUE(hum->source()->decoded());
  EXPECT_FALSE(tick->source()->decoded()) << "it ended unheard";
  Step(1);
  EXPECT_FLOAT_EQ(rec->Peak(), 0.5f);
  // Decoded as a decode in place gives.
  PcmData direct;
  ASSERT_TRUE(Wav::Decode(wav.data(), wav.size(), direct, nullptr));
  EXPECT_EQ(hum->pcm()->samples, direct.samples);
  ASSERT_NE(Audio::Play(tick), 0);
  EXPECT_TRUE(tick->source()->decoded());
}

TEST_F(AudioTest, AResetStopsEverySoundAndRestoresTheVolume) {
  Audio::PlayLoop(Clip("murmur", 100, 0.1f));
  Audio::SetVolume(0.3f);
  Audio::SetMuted(true);
  Engine::Reset();
  EXPECT_EQ(Audio::mixer().voiceCount(), 0);
  EXPECT_FLOAT_EQ(Audio::volume(), 1.0f);
  EXPECT_FALSE(Audio::muted());
}

}  // namespace
