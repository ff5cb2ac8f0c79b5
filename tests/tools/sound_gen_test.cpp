// The build-time sounds: each as long as intended, loud enough to hear and never clipped,
// starting and ending in silence (the murmur joining up as a loop), soft rather than shrill,
// the same on every run, and read back by the engine as written.
#if __has_include("sound_gen/sound_gen.h")

#include "sound_gen/sound_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <string>

#include "platform/audio/pcm.h"

namespace {

using soundgen::Sound;

const std::vector<Sound>& Sounds() {
  static const std::vector<Sound> sounds = soundgen::RenderSounds();
  return sounds;
}

struct Shape {
  double seconds;
  float minRms;  // loud enough to be heard at the level the match plays it
};

// The seconds each sound is meant to last.
const std::map<std::string, Shape> kShapes = {
    {"bat", {0.2, 0.05f}},    {"stumps", {0.55, 0.05f}}, {"crowd_murmur", {6.0, 0.05f}},
    {"cheer", {1.8, 0.05f}},  {"roar", {3.0, 0.08f}},    {"run_up", {1.0, 0.04f}},
    {"click", {0.05, 0.03f}},
};

// Where the sound's energy sits, from how much it changes sample to sample: the first
// difference of a sine of f Hz has (2 sin(pi f / rate))^2 times its energy.
double BrightnessHz(const std::vector<float>& s) {
  double e = 0, d = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    e += double{s[i]} * s[i];
    d += (double{s[i]} - s[i - 1]) * (double{s[i]} - s[i - 1]);
  }
  return soundgen::kRate / std::numbers::pi * std::asin(std::min(1.0, std::sqrt(d / e) / 2));
}

TEST(SoundGenTest, EverySoundIsAsLongAsMeantAudibleUnclippedAndSoft) {
  ASSERT_EQ(Sounds().size(), kShapes.size());
  for (const Sound& s : Sounds()) {
    SCOPED_TRACE(s.name);
    auto shape = kShapes.find(s.name);
    ASSERT_NE(shape, kShapes.end());
    EXPECT_NEAR(s.samples.size() / double{soundgen::kRate}, shape->second.seconds, 1e-3);
    float peak = 0;
    double energy = 0;
    for (float x : s.samples) {
      peak = std::max(peak, std::fabs(x));
      energy += double{x} * x;
    }
    // Headroom left for the mixer, where sounds add up.
    EXPECT_LE(peak, 0.9f);
    EXPECT_GE(peak, 0.3f);
    EXPECT_GE(std::sqrt(energy / s.samples.size()), shape->second.minRms);
    // Soft: the weight of every sound lies in the low hundreds of hertz to a little over 1 kHz.
    EXPECT_LT(BrightnessHz(s.samples), 1500);
    if (s.loops) {
      // The last sample leads into the first as neighbours do inside the sound: no step much
      // beyond a usual one.
      double seam = std::fabs(s.samples.back() - s.samples.front()), steps = 0;
      for (size_t i = 1; i < s.samples.size(); ++i)
        steps += std::pow(s.samples[i] - s.samples[i - 1], 2);
      EXPECT_LT(seam, 4 * std::sqrt(steps / s.samples.size()));
    } else {
      // No click at either end.
      EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
      EXPECT_LT(std::fabs(s.samples.back()), 0.001f);
    }
  }
}

TEST(SoundGenTest, TheSameSamplesEveryRunAndTheEngineReadsThemAsWritten) {
  std::vector<Sound> again = soundgen::RenderSounds();
  ASSERT_EQ(again.size(), Sounds().size());
  for (size_t i = 0; i < again.size(); ++i) {
    SCOPED_TRACE(again[i].name);
    EXPECT_EQ(again[i].samples, Sounds()[i].samples);
    std::vector<uint8_t> bytes = soundgen::EncodeWav(again[i].samples);
    PcmData pcm;
    std::string error;
    ASSERT_TRUE(Wav::Decode(bytes.data(), bytes.size(), pcm, &error)) << error;
    EXPECT_EQ(pcm.sampleRate, soundgen::kRate);
    ASSERT_EQ(pcm.samples.size(), again[i].samples.size());
    for (size_t k = 0; k < pcm.samples.size(); k += 97)
      ASSERT_NEAR(pcm.samples[k], again[i].samples[k], 1.0 / 16384) << "sample " << k;
    // The build's copy is this one.
    std::ifstream in(std::string(CRICKET_ASSETS_DIR) + "/audio/gen/" + again[i].name + ".wav",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<uint8_t> built((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(built, bytes);
  }
}

}  // namespace

#endif
