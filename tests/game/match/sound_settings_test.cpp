// The menu's sound button: each press a step quieter, then off, then back at full; the choice is
// kept in the preferences store and comes back with the next start, and the label follows both
// the setting and the language.
#include "game/match/sound_settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/core/translated_text.h"
#include "framework/core/translator.h"
#include "game/match/match_scene_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/transform.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/graphic.h"

namespace {

class SoundSettingsTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    Step(2);
    ASSERT_TRUE(Find());
  }
  bool Find() {
    // The item stands on the menu beside the mode buttons.
    GameObject* panel = gm->uiInfo.quickMatchButton->transform()->parent()->gameObject();
    auto found = panel->GetComponentsInChildren<SoundSettings>(true);
    settings = found.size() == 1 ? found[0] : nullptr;
    button = settings ? settings->GetComponent<GameMenuItem>() : nullptr;
    label = settings && settings->label ? settings->label->GetComponent<TextMesh>() : nullptr;
    return button && settings && label;
  }
  void Reload() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(2);
    ASSERT_TRUE(Find());
  }

  GameMenuItem* button = nullptr;  // the sound item of the menu in the field
  SoundSettings* settings = nullptr;
  TextMesh* label = nullptr;
};

TEST_F(SoundSettingsTest, EachPressStepsQuieterThenOffThenFullAndTheChoiceIsKept) {
  EXPECT_EQ(label->text, "Vol 80%");
  EXPECT_FLOAT_EQ(Audio::volume(), 0.8f);
  EXPECT_FALSE(Audio::muted());
  struct Press {
    const char* label;
    float volume;
    bool muted;
  };
  const Press presses[] = {{"Vol 60%", 0.6f, false},  {"Vol 40%", 0.4f, false},
                           {"Vol 20%", 0.2f, false},  {"Muted", 0.2f, true},
                           {"Vol 100%", 1.0f, false}, {"Vol 80%", 0.8f, false},
                           {"Vol 60%", 0.6f, false}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.label);
    button->Activate();
    EXPECT_EQ(label->text, p.label);
    EXPECT_FLOAT_EQ(Audio::volume(), p.volume);
    EXPECT_EQ(Audio::muted(), p.muted);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundSettings::kVolumeKey), p.volume);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundSettings::kMutedKey), p.muted ? 1 : 0);
  }
  // Saved to the file, not only held in memory: a fresh start reads it back.
  PlayerPrefs::Reset();
  Audio::SetVolume(1);
  Reload();
  EXPECT_EQ(label->text, "Vol 60%");
  EXPECT_FLOAT_EQ(Audio::volume(), 0.6f);

  // Off stays off across a start too, and reads in the player's language.
  button->Activate();
  button->Activate();
  button->Activate();
  ASSERT_TRUE(Audio::muted());
  PlayerPrefs::Reset();
  Audio::SetMuted(false);
  Reload();
  EXPECT_TRUE(Audio::muted());
  EXPECT_EQ(label->text, "Muted");
  Translator::SetLanguage(SystemLanguage::French);
  EXPECT_EQ(label->text, "Muet");
  button->Activate();
  EXPECT_EQ(label->text, "Vol 100 %");
  Translator::SetLanguage(SystemLanguage::English);
}

TEST_F(SoundSettingsTest, AKeptVolumeOutOfRangeFallsBackToTheDefault) {
  for (float bad : {7.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    PlayerPrefs::SetFloat(SoundSettings::kVolumeKey, bad);
    Reload();
    EXPECT_FLOAT_EQ(Audio::volume(), 0.8f);
    EXPECT_EQ(label->text, "Vol 80%");
  }
}

}  // namespace
