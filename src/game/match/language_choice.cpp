/*
 * Restores the stored language in Awake and changes it on request, while Translator holds the
 * language in force. Stepping goes through ChooseLanguage, so both ways of changing check the
 * offered list, store the name and only then switch.
 */
#include "game/match/language_choice.h"

#include <algorithm>

#include "framework/core/translator.h"
#include "platform/reflect/reflect.h"
#include "platform/services/preferences.h"

VLM_REGISTER(LanguageChoice, Behaviour)
    .Field("languages", &LanguageChoice::languages)
    .Method("NextLanguage", &LanguageChoice::NextLanguage)
    .Method("ChooseLanguage", &LanguageChoice::ChooseLanguage);

void LanguageChoice::Awake() {
  std::string kept = PlayerPrefs::GetString(kPrefsKey, "");
  int value = 0;
  // An empty entry means no choice was kept; a name the enum does not know leaves the language
  // alone too.
  if (kept.empty() || !EnumInfoOf<SystemLanguage>().ValueOf(kept, value)) return;
  auto language = static_cast<SystemLanguage>(value);
  // A language no longer offered (or a damaged entry) leaves the game as it is.
  if (std::find(languages.begin(), languages.end(), language) != languages.end())
    Translator::SetLanguage(language);
}

void LanguageChoice::NextLanguage() {
  if (languages.empty()) return;
  auto at = std::find(languages.begin(), languages.end(), Translator::Language());
  // With three languages the last, at index 2, gives (2 + 1) % 3 = 0; a current language missing
  // from the list also leads to index 0.
  size_t next = at == languages.end()
                    ? 0
                    : (static_cast<size_t>(at - languages.begin()) + 1) % languages.size();
  ChooseLanguage(static_cast<int>(languages[next]));
}

void LanguageChoice::ChooseLanguage(int language) {
  auto chosen = static_cast<SystemLanguage>(language);
  if (std::find(languages.begin(), languages.end(), chosen) == languages.end()) return;
  PlayerPrefs::SetString(kPrefsKey, EnumInfoOf<SystemLanguage>().NameOf(language));
  PlayerPrefs::Save();
  Translator::SetLanguage(chosen);
}
