// The match scene in each of its languages: the menu's language button switches every live
// text in place and is kept across starts; every screen, the batting card's out reasons and
// the placeholder advert read the chosen language's table.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/translatable_text_mesh.h"
#include "framework/core/translated_text.h"
#include "framework/core/translator.h"
#include "game/match/autoplay_bot.h"
#include "game/match/batter_panel.h"
#include "game/match/game_manager.h"
#include "game/match/language_choice.h"
#include "game/match/match_scene_fixture.h"
#include "game/match/pitch.h"
#include "game/teams/team_data.h"
#include "platform/render/text_mesh.h"
#include "platform/services/local_ad_sdk.h"
#include "platform/services/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

struct Language {
  SystemLanguage language;
  const char* quickMatch;  // a text of the menu, as the table gives it
  const char* name;        // the language button's label
  const char* bowledBy;    // the out reason after a wicket with the bowler "X"
  const char* advert;      // the placeholder advert's title
};
const Language kLanguages[] = {
    {SystemLanguage::English, "Quick Match", "English", "Wicket hit by X", "Advertisement"},
    {SystemLanguage::Spanish, "Partido r\xc3\xa1pido", "Espa\xc3\xb1ol", "Palos, por X",
     "Publicidad"},
    {SystemLanguage::French, "Match rapide",
     "Fran\xc3\xa7"
     "ais",
     "Guichet, par X", "Publicit\xc3\xa9"},
};

class LanguageTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    MatchSceneTest::SetUp();
    Step(2);
  }
  std::vector<TranslatedText*> AllTranslated() const {
    std::vector<TranslatedText*> out;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      for (TranslatedText* t : root->GetComponentsInChildren<TranslatedText>(true))
        out.push_back(t);
    return out;
  }
  static std::string Shown(const TranslatedText* t) {
    if (auto* ui = t->gameObject()->GetComponent<Text>()) return ui->text;
    auto* mesh = t->gameObject()->GetComponent<TextMesh>();
    return mesh ? mesh->text : "(no text on " + t->gameObject()->name + ")";
  }
  // The entry of the current language, with the text's arguments filled in.
  static std::string Wanted(const TranslatedText* t) {
    return t->value.WithArgs(Translator::Args(t->args.begin(), t->args.end()));
  }
  static std::string Label(const char* button) {
    GameObject* go = GameObject::Find(button);
    return go ? LabelOf(go) : "(no " + std::string(button) + ")";
  }
  void Press(const char* button) {
    GameObject* go = GameObject::Find(button);
    ASSERT_NE(go, nullptr) << button;
    ASSERT_TRUE(PressEntry(go)) << button;
  }
  // Every translated text that is live now shows its entry of the current language.
  void ExpectLiveTextsInTheLanguage() {
    int live = 0;
    for (TranslatedText* t : AllTranslated()) {
      if (!t->isActiveAndEnabled()) continue;
      ++live;
      EXPECT_EQ(Shown(t), Wanted(t)) << t->gameObject()->name;
    }
    EXPECT_GT(live, 5);
  }
};

TEST_F(LanguageTest, TheMenuButtonSwitchesEveryLiveTextInPlaceAndTheChoiceIsKept) {
  ASSERT_EQ(Translator::Language(), SystemLanguage::English);
  EXPECT_EQ(Label("QuickMatchButton"), "Quick Match");
  EXPECT_EQ(Label("LanguageButton"), "English");
  ExpectLiveTextsInTheLanguage();
  for (const Language& l : {kLanguages[1], kLanguages[2], kLanguages[0]}) {
    SCOPED_TRACE(l.name);
    Press("LanguageButton");
    EXPECT_EQ(Translator::Language(), l.language);
    EXPECT_EQ(Label("QuickMatchButton"), l.quickMatch);
    EXPECT_EQ(Label("LanguageButton"), l.name);
    ExpectLiveTextsInTheLanguage();
    EXPECT_EQ(PlayerPrefs::GetString(LanguageChoice::kPrefsKey),
              EnumInfoOf<SystemLanguage>().NameOf(static_cast<int>(l.language)));
  }

  // A later start of the game comes up in the language chosen before.
  Press("LanguageButton");
  ASSERT_EQ(Translator::Language(), SystemLanguage::Spanish);
  Engine::Reset();
  PlayerPrefs::Reset();
  PlayerPrefs::Load();
  ASSERT_EQ(Translator::Language(), SystemLanguage::English);
  ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
  Step(2);
  EXPECT_EQ(Translator::Language(), SystemLanguage::Spanish);
  EXPECT_EQ(Label("QuickMatchButton"), kLanguages[1].quickMatch);
  ExpectLiveTextsInTheLanguage();
}

TEST_F(LanguageTest, AKeptChoiceThatIsNotOfferedLeavesTheGameInEnglish) {
  for (const char* kept : {"Klingon", "Hebrew", "", "34"}) {
    SCOPED_TRACE(kept);
    PlayerPrefs::SetString(LanguageChoice::kPrefsKey, kept);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    Step(2);
    EXPECT_EQ(Translator::Language(), SystemLanguage::English);
    EXPECT_EQ(Label("QuickMatchButton"), "Quick Match");
  }
}

TEST_F(LanguageTest, TheSplashComesUpInTheKeptLanguage) {
  PlayerPrefs::SetString(LanguageChoice::kPrefsKey, "Spanish");
  ASSERT_TRUE(SceneManager::LoadSceneNow("splash"));
  Step(1);
  GameObject* title = GameObject::Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->text, "CR\xc3\x8dQUET");
}

TEST_F(LanguageTest, EveryScreenReadsTheTableOfEachLanguage) {
  auto* choice = GameObject::Find("LanguageButton")->GetComponent<LanguageChoice>();
  std::vector<TranslatedText*> texts = AllTranslated();
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    choice->ChooseLanguage(static_cast<int>(l.language));
    // Every screen shown at once: each text is written as its screen comes up.
    for (TranslatedText* t : texts)
      for (Transform* at = t->transform(); at; at = at->parent()) at->gameObject()->SetActive(true);
    for (TranslatedText* t : texts) {
      std::string shown = Shown(t);
      EXPECT_EQ(shown, Wanted(t)) << t->gameObject()->name;
      EXPECT_EQ(shown.find("// "), std::string::npos) << t->gameObject()->name << ": " << shown;
      EXPECT_FALSE(shown.empty()) << t->gameObject()->name;
    }
    // The placeholder advert speaks the language too.
    ASSERT_TRUE(AdPlaceholder::title && AdPlaceholder::countdownText);
    EXPECT_EQ(AdPlaceholder::title(), l.advert);
    EXPECT_NE(AdPlaceholder::countdownText(3).find(" 3 s "), std::string::npos);
  }
  choice->ChooseLanguage(static_cast<int>(SystemLanguage::English));
  EXPECT_EQ(AdPlaceholder::title(), "Advertisement");
  EXPECT_EQ(AdPlaceholder::countdownText(3), "closes in 3 s \xe2\x80\x94 press any key");
}

// A word written into a scene and not given its table entry stays English in every language:
// each text that holds a letter when its scene loads must follow the tables. Texts the game
// fills in (names, scores) start empty or as figures.
TEST_F(LanguageTest, NoWordOnAnyScreenIsLeftOutOfTheTables) {
  auto hasLetter = [](const std::string& s) {
    for (unsigned char c : s)
      if (std::isalpha(c) || c >= 0x80) return true;
    return false;
  };
  for (const char* scene : {"match", "splash"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
    int followed = 0;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
      for (Text* t : root->GetComponentsInChildren<Text>(true)) {
        if (t->gameObject()->GetComponent<TranslatedText>()) {
          ++followed;
          continue;
        }
        // The pause button's mark is a symbol in every language.
        if (t->text == "II") continue;
        EXPECT_FALSE(hasLetter(t->text)) << t->gameObject()->name << ": " << t->text;
      }
      for (TextMesh* m : root->GetComponentsInChildren<TextMesh>(true)) {
        if (m->gameObject()->GetComponent<TranslatableTextMesh>()) continue;
        if (m->gameObject()->GetComponent<TranslatedText>()) {
          ++followed;
          continue;
        }
        EXPECT_FALSE(hasLetter(m->text)) << m->gameObject()->name << ": " << m->text;
      }
    }
    EXPECT_GT(followed, 0);
  }
}

TEST_F(LanguageTest, TheBattingCardGivesTheOutReasonInTheChosenLanguage) {
  auto* choice = GameObject::Find("LanguageButton")->GetComponent<LanguageChoice>();
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    ASSERT_TRUE(SceneManager::LoadSceneNow("match"));
    gm = GameManager::single.get();
    Step(1);
    choice = GameObject::Find("LanguageButton")->GetComponent<LanguageChoice>();
    choice->ChooseLanguage(static_cast<int>(l.language));
    // Every ball hits the stumps and the bot never swings.
    Pitch p;
    p.ballOrigin = Vector3(0, 1.2f, 18);
    p.ballVelocity = Vector3(0, 0, -25);
    p.hitsWicket = true;
    p.hitsWicketAtTime = 0.8f;
    gm->pitchData->pitches = {p};
    AutoplayBot::Settings s;
    s.kind = AutoplayBot::Kind::Never;
    s.seed = 7;
    auto bot = std::make_unique<AutoplayBot>(s);
    BatterPanel* first = gm->uiInfo.batterPanels.at(0).get();
    ASSERT_TRUE(StepUntil([&] { return !first->tOutReason->text.empty(); }, 20000));
    std::string bowler = gm->FieldTeam()->players[gm->CurrentBowlerIndex()].name;
    std::string expected = l.bowledBy;
    expected.replace(expected.size() - 1, 1, bowler);
    EXPECT_EQ(first->tOutReason->text, expected);
  }
}

}  // namespace
