#pragma once
// The preferences store: typed int, float and string entries kept in `<data dir>/prefs.json`.
// Loaded on first access, written atomically by Save() (the engine saves at exit).
#include <string>

struct PlayerPrefs {
  static void SetInt(const std::string& key, int value);
  /// The stored int, or `defaultValue` when the key is missing or holds another type.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Writes the entries if anything changed since the last load or save. False on failure
  /// (logged as a warning; the entries stay in memory).
  static bool Save();
  /// Reads the file of the current data folder, replacing the entries in memory. A damaged
  /// file is moved aside to "prefs.json.damaged", reported once, and play goes on with none.
  static void Load();
  /// Forgets the entries in memory without saving; the next access loads again.
  static void Reset();

  /// Full path of the file the entries are read from and saved to.
  static std::string filePath();
};
