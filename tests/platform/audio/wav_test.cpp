// WAV files: what the engine writes reads back, the sample formats other tools write are read,
// and damaged files give a clear reason naming the file, never a crash or half a sound.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/pcm.h"
#include "platform/core/engine_fixture.h"
#include "platform/scene/resources.h"

namespace {

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A file of `frames` given as raw sample bytes, with the format chunk's fields as given.
std::vector<uint8_t> File(int format, int channels, uint32_t rate, int bits,
                          const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  b.insert(b.end(), {'f', 'm', 't', ' '});
  Put(b, 16, 4);
  Put(b, static_cast<uint32_t>(format), 2);
  Put(b, static_cast<uint32_t>(channels), 2);
  Put(b, rate, 4);
  Put(b, rate * static_cast<uint32_t>(channels * bits / 8), 4);
  Put(b, static_cast<uint32_t>(channels * bits / 8), 2);
  Put(b, static_cast<uint32_t>(bits), 2);
  // A chunk the reader does not know comes first, as some editors write.
  b.insert(b.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put(b, static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

TEST(WavTest, WhatTheEngineWritesReadsBack) {
  PcmData pcm;
  pcm.sampleRate = 22050;
  pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 2.0f /* clamped */};
  std::vector<uint8_t> bytes = Wav::Encode(pcm);
  PcmData back;
  std::string error;
  ASSERT_TRUE(Wav::Decode(bytes.data(), bytes.size(), back, &error)) << error;
  EXPECT_EQ(back.sampleRate, 22050);
  ASSERT_EQ(back.samples.size(), pcm.samples.size());
  for (size_t i = 0; i < pcm.samples.size(); ++i)
    EXPECT_NEAR(back.samples[i], std::min(pcm.samples[i], 1.0f), 1.0 / 16384) << "sample " << i;
}

TEST(WavTest, ReadsEachSampleFormatAndMixesChannelsDown) {
  struct Case {
    const char* name;
    int format, channels, bits;
    std::vector<uint8_t> data;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"8-bit", 1, 1, 8, {128, 192, 64}, {0.0f, 0.5f, -0.5f}},
      {"16-bit", 1, 1, 16, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"24-bit", 1, 1, 24, {0x00, 0x00, 0x40}, {0.5f}},
      {"32-bit", 1, 1, 32, {0x00, 0x00, 0x00, 0xC0}, {-0.5f}},
      {"float", 3, 1, 32, {0x00, 0x00, 0x00, 0x3F}, {0.5f}},
      {"stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0x00}, {0.25f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> bytes = File(k.format, k.channels, 8000, k.bits, k.data);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(Wav::Decode(bytes.data(), bytes.size(), pcm, &error)) << error;
    EXPECT_EQ(pcm.sampleRate, 8000);
    ASSERT_EQ(pcm.samples.size(), k.want.size());
    for (size_t i = 0; i < k.want.size(); ++i) EXPECT_NEAR(pcm.samples[i], k.want[i], 1e-3);
  }
}

TEST(WavTest, DamagedFilesSayWhatIsWrongAndLeaveTheSoundAsItWas) {
  const std::vector<uint8_t> good = File(1, 1, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40});
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  // Offsets in File's layout: format chunk body at 20, the LIST chunk at 36, data at 48.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0}, "not a WAV file"},
      {"only the header", cut(12), "no format chunk"},
      {"cut in the format chunk", cut(30), "runs past the end"},
      {"cut before the samples", cut(50), "no data chunk"},
      {"cut in the samples", cut(good.size() - 3), "runs past the end"},
      {"a chunk claiming 4 GB", with(40, {0xFF, 0xFF, 0xFF, 0xFF}), "runs past the end"},
      {"compressed", with(20, {2, 0}), "not PCM or float"},
      {"12-bit", with(34, {12, 0}), "12-bit samples are not supported"},
      {"no channels", with(22, {0, 0}), "0 channels"},
      {"a rate of 1 Hz", with(24, {1, 0, 0, 0}), "sample rate of 1 Hz"},
      {"half a frame", File(1, 2, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40}),
       "whole number of 4-byte frames"},
      {"a short format chunk", with(16, {8, 0, 0, 0}), "format chunk is too short"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PcmData pcm;
    pcm.sampleRate = 1234;
    pcm.samples = {0.5f};
    std::string error;
    EXPECT_FALSE(Wav::Decode(k.bytes.data(), k.bytes.size(), pcm, &error, "audio/x.wav"));
    EXPECT_NE(error.find("audio/x.wav: "), std::string::npos) << error;
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    EXPECT_EQ(pcm.sampleRate, 1234);
    EXPECT_EQ(pcm.samples.size(), 1u);
  }
}

class AudioClipLoadTest : public EngineTest {};

// With a device that makes samples a clip is read whole; with the silent one only its chunks
// are, and the samples when something comes to hear them. Either way a damaged file is refused
// by name at load.
TEST_F(AudioClipLoadTest, AClipLoadsByPathAndADamagedOneIsLoggedByName) {
  const std::filesystem::path assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "audio");
  PcmData pcm;
  pcm.sampleRate = 8000;
  pcm.samples.assign(4000, 0.25f);
  std::vector<uint8_t> bytes = Wav::Encode(pcm);
  auto write = [&](const std::string& name, const std::vector<uint8_t>& b) {
    std::ofstream(assets / "audio" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  Application::SetAssetsPath(assets.string());
  for (bool heard : {true, false}) {
    SCOPED_TRACE(heard ? "a device that makes samples" : "the silent device");
    const std::string tag = heard ? "heard" : "silent";
    if (heard)
      Audio::SetDevice(std::make_unique<RecordingDevice>());
    else
      Audio::SetDevice(nullptr);
    write(tag + "_knock.wav", bytes);
    write(tag + "_torn.wav", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    write(tag + "_gone.wav", bytes);

    AudioClip* clip = Resources::Load<AudioClip>("audio/" + tag + "_knock.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, tag + "_knock");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    AudioClip* gone = Resources::Load<AudioClip>("audio/" + tag + "_gone.wav");
    ASSERT_NE(gone, nullptr);

    EXPECT_EQ(Resources::Load<AudioClip>("audio/" + tag + "_torn.wav"), nullptr);
    EXPECT_TRUE(log.Contains("audio/" + tag + "_torn.wav", LogLevel::Error));
    EXPECT_TRUE(log.Contains("runs past the end", LogLevel::Error));

    // The file taken away after loading: a clip read whole sounds as it was; one read only as
    // far as its chunks is silence of its length, and the log names it.
    std::filesystem::remove(assets / "audio" / (tag + "_gone.wav"));
    ASSERT_NE(gone->pcm(), nullptr);
    EXPECT_EQ(gone->pcm()->samples.size(), 4000u);
    EXPECT_EQ(gone->pcm()->samples.front(), heard ? 0.25f : 0.0f);
    EXPECT_EQ(log.Contains(tag + "_gone.wav", LogLevel::Warning), !heard);
    EXPECT_EQ(clip->pcm()->samples, std::vector<float>(4000, 0.25f));
  }
  Audio::SetDevice(nullptr);
}

}  // namespace
