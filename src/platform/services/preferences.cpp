/*
 * Keeps named int, float and text values in one store for the whole process, backed by a JSON
 * file. The first access loads the file; after that reads and changes touch only memory, and
 * nothing reaches the disk until Save is called. Changes set a dirty flag, which Save uses to skip
 * needless writes. A file that cannot be read or parsed is moved aside, and the store starts
 * empty.
 */
#include "platform/services/preferences.h"

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/log.h"
#include "platform/services/application.h"
#include "platform/services/file_io.h"

using nlohmann::json;

namespace {
using Value = std::variant<int, float, std::string>;

// The layout version this code reads and writes.
constexpr int kFormat = 1;

struct Store {
  bool loaded = false;
  bool dirty = false;
  // Set by Load and used again by Save, so both work on the same file.
  std::string path;
  std::map<std::string, Value> entries;
};
// A local static is built on first use, so the store is ready even when called during static
// initialisation.
Store& store() {
  static Store s;
  return s;
}

// Load sets the loaded flag, so this reads the file once and not again until Reset.
Store& Loaded() {
  Store& s = store();
  if (!s.loaded) PlayerPrefs::Load();
  return s;
}

void Set(const std::string& key, Value v) {
  Store& s = Loaded();
  auto it = s.entries.find(key);
  // Variants compare type as well as value: float 1 over int 1 is a change and replaces it. NaN
  // never equals itself, so setting it again marks the store dirty each time.
  if (it != s.entries.end() && it->second == v) return;
  s.entries[key] = std::move(v);
  s.dirty = true;
}

// Null both for a missing key and for a value of another type, as nothing is converted: after
// SetInt("volume", 1), GetFloat("volume", 0.5f) returns 0.5. The pointer leads into the store, so
// use it before the next change.
template <typename T>
const T* Find(const std::string& key) {
  Store& s = Loaded();
  auto it = s.entries.find(key);
  return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// JSON has no NaN or infinities; they are kept as text.
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // Every float fits a double exactly, so the value survives the round trip.
  return static_cast<double>(f);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    const auto& t = j.get_ref<const std::string&>();
    if (t == "nan")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (t == "inf")
      out = std::numeric_limits<float>::infinity();
    else if (t == "-inf")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

// Layout: {"format": 1, "entries": {"key": {"int": 3} | {"float": 0.5} | {"string": "x"}}}.
// Returns an empty text when good, else what is wrong.
std::string Parse(const std::string& text, std::map<std::string, Value>& out) {
  // The last argument turns exceptions off; bad text yields a discarded value instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "it is not valid JSON";
  if (!doc.is_object()) return "it is not a JSON object";
  // A file without a format entry is accepted and read as the current layout.
  if (auto format = doc.find("format"); format != doc.end()) {
    std::string shown = format->dump(-1, ' ', false, json::error_handler_t::replace);
    if (!format->is_number_integer()) return "its format " + shown + " is not a version number";
    if (*format != kFormat)
      return "its format version " + shown + " is unknown (this game reads version " +
             std::to_string(kFormat) + ")";
  }
  auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) return "it has no \"entries\" object";
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    const json& e = it.value();
    std::string where = "entry \"" + it.key() + "\" ";
    // The single member's name is the type, so an entry with none or with two would be ambiguous.
    if (!e.is_object() || e.size() != 1) return where + "is not a typed value";
    auto [type, v] = *e.items().begin();
    if (type == "int") {
      if (!v.is_number_integer()) return where + "is not an integer";
      // Read as unsigned, a huge value would wrap to a small negative one.
      if (v.is_number_unsigned() &&
          v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
        return where + "is out of the int range";
      auto n = v.get<long long>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return where + "is out of the int range";
      out[it.key()] = static_cast<int>(n);
    } else if (type == "float") {
      float f = 0;
      if (!FloatFromJson(v, f)) return where + "is not a number";
      // Real infinities are stored as text, so a number that comes out infinite was too large.
      if (v.is_number() && std::isinf(f)) return where + "is out of the float range";
      out[it.key()] = f;
    } else if (type == "string") {
      if (!v.is_string()) return where + "is not a string";
      out[it.key()] = v.get<std::string>();
    } else {
      return where + "has the unknown type \"" + type + "\"";
    }
  }
  return "";
}

}  // namespace

std::string PlayerPrefs::filePath() {
  // Before loading, this gives the path that Load would use.
  Store& s = store();
  return s.loaded ? s.path : Application::persistentDataPath() + "/prefs.json";
}

void PlayerPrefs::Load() {
  Store& s = store();
  // Set before the file is touched, so a missing or damaged file is not tried again on each
  // access. Calling Load again drops changes that were not saved.
  s.loaded = true;
  s.dirty = false;
  s.entries.clear();
  s.path = Application::persistentDataPath() + "/prefs.json";
  // A directory at this path is not a first run: it goes on to the read and its error handling.
  if (!FileIO::Exists(s.path) && !FileIO::IsDirectory(s.path)) return;  // first run

  std::string text, problem, ioError;
  // Parse may fail after filling some entries; a separate map keeps those out of the store.
  std::map<std::string, Value> parsed;
  if (!FileIO::ReadAllText(s.path, text, &ioError))
    problem = "it cannot be read (" + ioError + ")";
  else
    problem = Parse(text, parsed);
  if (problem.empty()) {
    s.entries = std::move(parsed);
    return;
  }
  // Moving the file away keeps its contents from being overwritten by the next Save.
  std::string aside = FileIO::SetAside(s.path);
  Log::Warning("Preferences file " + s.path + " is damaged: " + problem + "; " +
               (aside.empty() ? "it could not be moved aside" : "kept as " + aside) +
               "; using defaults");
}

// Forgets everything without saving; the next access works out the path anew and loads again.
void PlayerPrefs::Reset() {
  Store& s = store();
  s.loaded = false;
  s.dirty = false;
  s.entries.clear();
  s.path.clear();
}

bool PlayerPrefs::Save() {
  Store& s = store();
  // Nothing loaded or nothing changed counts as success, and the file is left alone.
  if (!s.loaded || !s.dirty) return true;
  json entries = json::object();
  for (const auto& [key, v] : s.entries) {
    if (auto* i = std::get_if<int>(&v))
      entries[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&v))
      entries[key] = {{"float", FloatToJson(*f)}};
    else
      entries[key] = {{"string", std::get<std::string>(v)}};
  }
  json doc = {{"format", kFormat}, {"entries", std::move(entries)}};
  // Replace invalid UTF-8 rather than throw: a key or value may hold arbitrary bytes.
  std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
  std::string error;
  if (!FileIO::WriteAllText(s.path, text, &error)) {
    Log::Warning("Preferences not saved: " + error);
    // The dirty flag stays set, so a later Save tries again.
    return false;
  }
  s.dirty = false;
  return true;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}

// True for a value of any type, so a getter of another type may still return its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().entries.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  // Loaded() runs first, so a key that is so far only in the file is found and removed too.
  if (Loaded().entries.erase(key) != 0) store().dirty = true;
}

void PlayerPrefs::DeleteAll() {
  // Loads first for the same reason: entries in the file make the store dirty, and the next Save
  // then writes it empty.
  Store& s = Loaded();
  if (!s.entries.empty()) s.dirty = true;
  s.entries.clear();
}
