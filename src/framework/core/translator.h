#pragma once
// Translator: a settings asset owning one string table per language, serving strings by number
// in the language shared by the whole program. Engine-owned like every asset: hold by Ref.
//
// Each asset loads its table on first use (GetString) and from then on follows language changes
// until Unload(). A table file holds one serialised Translator::Translation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/velmora_scriptable.h"
#include "platform/core/event.h"
#include "platform/services/system_language.h"

class TextAsset;

class Translator : public VelmoraScriptable {
 public:
  /// Handler type of onLanguageChanged: no arguments, no result.
  using Callback = std::function<void()>;
  /// Arguments of GetString; a none element removes its placeholder.
  using Args = std::vector<std::optional<std::string>>;

  /// The table of one language: string number n is strings[n]; an entry may be none.
  struct Translation {
    std::vector<std::optional<std::string>> strings;
    bool operator==(const Translation&) const = default;
  };

  /// The current language; English from program start (and after an engine reset).
  static SystemLanguage Language();
  /// Switches the language: a different value is stored, then onLanguageChanged is raised. A
  /// table that cannot be loaded for the new language is raised here, after every handler ran.
  static void SetLanguage(SystemLanguage v);
  /// Raised after Language changes.
  static Event<> onLanguageChanged;

  /// The table file of each language, at the position of the language's number.
  std::vector<Ref<TextAsset>> languageFiles;

  ~Translator() override;

  /// Loads the current table and follows language changes from now on; once only.
  void Initialize();
  /// Loads the table of the current language. Raises KeyNotFoundError without a file for it,
  /// SerializationError for damaged bytes and TypeConversionError for another record.
  void ReloadLanguage();
  /// Stops following language changes; the current table stays in use.
  void Unload();

  /// String `index` with "{N}" as line feeds and "{0}", "{1}", ... filled from `args` in number
  /// order, up to the first number that does not occur. Out of range: "// OOB: <index> //";
  /// a none entry: "// NULL //".
  std::string GetString(int index, const Args& args = {});

  /// The table bytes of a Translation (the object-graph serialiser's), and back; Read raises as
  /// ReloadLanguage does.
  static std::vector<uint8_t> WriteTable(const Translation& t);
  static Translation ReadTable(const std::vector<uint8_t>& bytes);

  /// The table in use (empty before the first load).
  const Translation& currentDictionary() const { return currentDictionary_; }
  bool isInitialized() const { return isInitialized_; }

 private:
  Translation currentDictionary_;
  bool isInitialized_ = false;
  bool following_ = false;
  // The language currentDictionary_ was loaded for: a following asset whose handler has not run
  // yet (an earlier handler asked for a string) loads the new table on demand.
  std::optional<SystemLanguage> loadedFor_;
};
