/*
 * Steps the sound volume down through a list and then to mute, with the audio output itself
 * holding the current state. A press reads that state, changes it, writes volume and mute to the
 * preferences and refreshes the label. Awake applies the kept values, so they are set before Start
 * first shows them.
 */
#include "game/match/sound_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/translated_text.h"
#include "platform/audio/audio.h"
#include "platform/reflect/reflect.h"
#include "platform/services/preferences.h"

VLM_REGISTER(SoundSettings, Behaviour)
    .Field("steps", &SoundSettings::steps)
    .Field("label", &SoundSettings::label)
    .Field("volumeText", &SoundSettings::volumeText)
    .Field("offText", &SoundSettings::offText)
    .Method("NextSetting", &SoundSettings::NextSetting);

void SoundSettings::ApplyKept() {
  float volume = PlayerPrefs::GetFloat(kVolumeKey, 0.8f);
  // A damaged entry must not leave the game deafening or silent for good.
  if (!std::isfinite(volume) || volume < 0 || volume > 1) volume = 0.8f;
  Audio::SetVolume(volume);
  Audio::SetMuted(PlayerPrefs::GetInt(kMutedKey, 0) != 0);
}

void SoundSettings::Awake() { ApplyKept(); }
void SoundSettings::Start() { Show(); }

void SoundSettings::NextSetting() {
  if (steps.empty()) return;
  if (Audio::muted()) {
    Audio::SetMuted(false);
    Audio::SetVolume(steps.front());
  } else {
    // The first step quieter than now; past the quietest, off.
    float now = Audio::volume();
    // Takes the first match, so `steps` must run from loud to quiet. At 0.8 the limit is 0.799, so
    // 0.8 itself is passed over and 0.6 is chosen; without the margin a small float difference
    // could pick the current step again.
    auto next =
        std::find_if(steps.begin(), steps.end(), [now](float s) { return s < now - 1e-3f; });
    if (next == steps.end())
      Audio::SetMuted(true);
    else
      Audio::SetVolume(*next);
  }
  PlayerPrefs::SetFloat(kVolumeKey, Audio::volume());
  PlayerPrefs::SetInt(kMutedKey, Audio::muted() ? 1 : 0);
  PlayerPrefs::Save();
  Show();
}

void SoundSettings::Show() {
  TranslatedText* t = label.get();
  if (!t) return;
  if (Audio::muted()) {
    t->value = offText;
    t->SetArgs({});
  } else {
    t->value = volumeText;
    t->SetArgs({std::to_string(static_cast<int>(std::lround(Audio::volume() * 100)))});
  }
}
