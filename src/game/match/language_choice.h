#pragma once
// LanguageChoice: the menu's language control. The player's choice is kept in the preferences
// store under "language" (the language's name) and applied when the menu comes up, and at once
// when the player changes it: every live translated text follows.
#include <vector>

#include "platform/core/component.h"
#include "platform/services/system_language.h"

class LanguageChoice : public Behaviour {
 public:
  static constexpr const char* kPrefsKey = "language";

  /// The languages offered, in the order NextLanguage steps through them.
  std::vector<SystemLanguage> languages;

  /// Switches to the language after the current one in `languages` (the first after the last).
  void NextLanguage();
  /// Switches to `language` (a language number) when it is offered, and keeps the choice.
  void ChooseLanguage(int language);

  void Awake() override;
};
