/*
 * Holds the current language for the whole program and serves strings from the table each
 * Translator has loaded for it. A Translator loads its table on the first GetString and then
 * follows language changes through onLanguageChanged, until Unload. SetLanguage stores the new
 * language before raising the event, so that subscribers already read the new one.
 */
#include "framework/core/translator.h"

#include <exception>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/text_asset.h"

VLM_REGISTER(Translator, VelmoraScriptable).Field("languageFiles", &Translator::languageFiles);

Event<> Translator::onLanguageChanged;

namespace {

SystemLanguage language = SystemLanguage::English;
// The first failure of a table reload during one language change, raised to the caller.
std::exception_ptr reloadFailure;

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not expanded again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string LanguageName(int n) {
  const char* known = EnumInfoOf<SystemLanguage>().NameOf(n);
  return known ? known : "language " + std::to_string(n);
}

}  // namespace

VLM_ON_RESET({
  language = SystemLanguage::English;
  Translator::onLanguageChanged.Clear();
  reloadFailure = nullptr;
});

SystemLanguage Translator::Language() { return language; }

void Translator::SetLanguage(SystemLanguage v) {
  if (v == language) return;
  language = v;
  reloadFailure = nullptr;
  onLanguageChanged.Raise();
  if (std::exception_ptr failure = std::exchange(reloadFailure, nullptr))
    std::rethrow_exception(failure);
}

Translator::~Translator() { onLanguageChanged.UnsubscribeAll(this); }

void Translator::Initialize() {
  if (isInitialized_) return;
  isInitialized_ = true;
  following_ = true;
  Ref<Translator> self(this);
  onLanguageChanged.Subscribe(
      [self] {
        Translator* t = self.get();
        // A text refreshed earlier in the same event may already have made GetString load the new
        // table.
        if (!t || t->loadedFor_ == language) return;
        try {
          t->ReloadLanguage();
        } catch (...) {
          // Kept instead of thrown, so that one translator's failure does not stop the subscribers
          // after it; SetLanguage rethrows the first one when the event is over.
          if (!reloadFailure) reloadFailure = std::current_exception();
        }
      },
      this);
  ReloadLanguage();
}

void Translator::ReloadLanguage() {
  int n = static_cast<int>(language);
  if (n >= static_cast<int>(languageFiles.size()) || !languageFiles[static_cast<size_t>(n)])
    throw KeyNotFoundError(name + ": no table file for " + LanguageName(n));
  currentDictionary_ = ReadTable(languageFiles[static_cast<size_t>(n)]->bytes);
  // Set after a successful read: a failed load keeps the old table and its language, and a
  // following translator tries again at the next GetString.
  loadedFor_ = language;
}

void Translator::Unload() {
  // The loaded table stays, so GetString goes on answering from it whatever the language becomes.
  onLanguageChanged.UnsubscribeAll(this);
  following_ = false;
}

std::string Translator::GetString(int index, const Args& args) {
  if (!isInitialized_) Initialize();
  if (following_ && loadedFor_ != language) ReloadLanguage();
  const auto& strings = currentDictionary_.strings;
  if (index < 0 || index >= static_cast<int>(strings.size()))
    return "// OOB: " + std::to_string(index) + " //";
  const std::optional<std::string>& entry = strings[static_cast<size_t>(index)];
  if (!entry) return "// NULL //";
  std::string s = *entry;
  ReplaceAll(s, "{N}", "\n");
  // Placeholders count up from 0 and the first number not found ends the loop. "{0} of {1}" with
  // the single argument "3" gives "3 of ?", while an argument that is present but null gives an
  // empty text.
  for (size_t i = 0; i < 100; ++i) {
    std::string placeholder = "{" + std::to_string(i) + "}";
    if (s.find(placeholder) == std::string::npos) break;
    ReplaceAll(s, placeholder, i < args.size() ? args[i].value_or("") : "?");
  }
  return s;
}
