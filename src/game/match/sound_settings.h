#pragma once
// SoundSettings: the menu's sound button. Each press steps the volume down through `steps` and
// then to off; from off it comes back at full volume. The volume and the mute are kept in the
// preferences store and applied when the menu comes up.
#include <vector>

#include "framework/core/translatable.h"
#include "platform/core/component.h"

class TranslatedText;

class SoundSettings : public Behaviour {
 public:
  static constexpr const char* kVolumeKey = "soundVolume";
  static constexpr const char* kMutedKey = "soundMuted";

  /// Volumes from loudest to quietest, 0..1.
  std::vector<float> steps = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
  /// The button's label; it reads `volumeText` ({0}: per cent) or `offText`.
  Ref<TranslatedText> label;
  Translatable volumeText;
  Translatable offText;

  /// The button: the next quieter step, off after the quietest, full volume after off.
  void NextSetting();
  /// The kept volume and mute, applied to the sound output (defaults: 80 %, on).
  static void ApplyKept();

  void Awake() override;
  void Start() override;

 private:
  void Show();
};
