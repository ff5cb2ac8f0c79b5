// The sound card through SDL: it opens (here on SDL's dummy driver, as the suite runs), takes
// over from the silent device and hands back; a driver that is not there gives a reason.
#ifdef CRICKET_HAVE_SDL
#include "platform/backend/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

namespace {

TEST(SdlAudioDeviceTest, OpensTakesOverFromTheSilentDeviceAndHandsBack) {
  EnvVar driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(&error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_EQ(device->name(), "SDL dummy");
  EXPECT_GT(device->sampleRate(), 0);
  EXPECT_GT(device->bufferFrames(), 0);
  int rate = device->sampleRate();
  Audio::SetDevice(std::move(device));
  EXPECT_EQ(Audio::device().name(), "SDL dummy");
  EXPECT_EQ(Audio::mixer().sampleRate(), rate);
  PcmData pcm;
  pcm.samples.assign(44100, 0.1f);
  AudioClip* clip = AudioClip::Create(pcm);
  EXPECT_NE(Audio::PlayLoop(clip, 0.5f), 0);
  // Closing waits for SDL's thread to leave the mixer; the sound goes on in the silent device.
  Audio::SetDevice(nullptr);
  EXPECT_EQ(Audio::device().name(), "silent");
  EXPECT_EQ(Audio::mixer().voiceCount(), 1);
  Audio::mixer().StopAll();
  Object::DestroyImmediate(clip);
}

TEST(SdlAudioDeviceTest, ADriverThatIsNotThereGivesAReason) {
  EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
  std::string error;
  EXPECT_EQ(SdlAudioDevice::Open(&error), nullptr);
  EXPECT_NE(error.find("SDL audio could not start"), std::string::npos) << error;
}

}  // namespace
#endif
