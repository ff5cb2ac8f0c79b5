/*
 * Feeds a mixer's mono float samples to an SDL audio device. Open starts the audio subsystem and
 * opens the device paused, Begin hands over the mixer and lets the callback run, and Pull then
 * fills each buffer on SDL's thread.
 */
#include "platform/backend/sdl/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

void SdlAudioDevice::Pull(void* self, unsigned char* stream, int len) {
  Mixer* mixer = static_cast<SdlAudioDevice*>(self)->mixer_;
  if (!mixer) {
    SDL_memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  // SDL counts the buffer in bytes: 4096 bytes are 1024 floats, which with one channel are also
  // 1024 frames.
  mixer->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio could not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  // About 23 ms: short enough for a bat's click to land on the frame it is seen.
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Pull;
  want.userdata = d.get();
  SDL_AudioSpec have{};
  // SDL converts format and channels itself; only the rate may follow the card.
  SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // The destructor does nothing while id_ is 0, so the subsystem has to be released here.
  if (id == 0) {
    if (error) *error = std::string("no sound output could be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  d->id_ = id;
  d->rate_ = have.freq > 0 ? have.freq : want.freq;
  d->frames_ = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  d->name_ = std::string("SDL ") + (driver ? driver : "audio");
  return d;
}

void SdlAudioDevice::Begin(Mixer& mixer) {
  // SDL holds this lock while it runs the callback, so Pull cannot see mixer_ change halfway
  // through a buffer.
  SDL_LockAudioDevice(id_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(id_);
  SDL_PauseAudioDevice(id_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!id_) return;
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
