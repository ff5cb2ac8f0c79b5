/*
 * Translates between KeyCode values and their names through one set of tables, built on first use
 * and constant afterwards. The NameTables constructor fills a list of keys, a value-to-name map,
 * and a name-to-key map that takes both member names and aliases. The lookup functions at the end
 * only read them and report a miss with an empty string or KeyCode::None. MouseButtonKey uses no
 * table: it works by arithmetic and throws on a bad index.
 */
#include "platform/input/key_code.h"

#include <unordered_map>
#include <utility>

#include "platform/core/errors.h"

namespace {

struct NameTables {
  std::vector<KeyCode> all;
  std::unordered_map<int, std::string> names;       // value -> member name
  std::unordered_map<std::string, KeyCode> lookup;  // member and lower-case names -> key

  // Registers a key in all three containers. emplace keeps an existing entry, so if two members
  // shared a value, the first one registered would supply the name.
  void Member(KeyCode key, std::string name) {
    all.push_back(key);
    lookup.emplace(name, key);
    // The move has to come last, since the lookup entry above is made from the same string.
    names.emplace(static_cast<int>(key), std::move(name));
  }
  // Adds a spelling for lookup only, so KeyCodeName is unaffected: "left" finds LeftArrow, whose
  // name stays "LeftArrow". A spelling already taken keeps its first key.
  void Alias(const std::string& name, KeyCode key) { lookup.emplace(name, key); }
  // Steps through a run of enumerators by value, so the runs used below (Alpha0, A, Keypad0, F1,
  // Mouse0, JoystickButton0) must stay consecutive in the enum.
  static KeyCode At(KeyCode first, int offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
  }

  NameTables() {
    Member(KeyCode::Backspace, "Backspace");
    Member(KeyCode::Tab, "Tab");
    Member(KeyCode::Return, "Return");
    Member(KeyCode::Escape, "Escape");
    Member(KeyCode::Space, "Space");
    Member(KeyCode::Quote, "Quote");
    Member(KeyCode::Comma, "Comma");
    Member(KeyCode::Minus, "Minus");
    Member(KeyCode::Period, "Period");
    Member(KeyCode::Slash, "Slash");
    for (int i = 0; i < 10; ++i) Member(At(KeyCode::Alpha0, i), "Alpha" + std::to_string(i));
    Member(KeyCode::Semicolon, "Semicolon");
    Member(KeyCode::Equals, "Equals");
    Member(KeyCode::LeftBracket, "LeftBracket");
    Member(KeyCode::Backslash, "Backslash");
    Member(KeyCode::RightBracket, "RightBracket");
    Member(KeyCode::BackQuote, "BackQuote");
    for (int i = 0; i < 26; ++i) Member(At(KeyCode::A, i), std::string(1, char('A' + i)));
    Member(KeyCode::Delete, "Delete");
    for (int i = 0; i < 10; ++i) Member(At(KeyCode::Keypad0, i), "Keypad" + std::to_string(i));
    Member(KeyCode::KeypadEnter, "KeypadEnter");
    Member(KeyCode::UpArrow, "UpArrow");
    Member(KeyCode::DownArrow, "DownArrow");
    Member(KeyCode::RightArrow, "RightArrow");
    Member(KeyCode::LeftArrow, "LeftArrow");
    Member(KeyCode::Insert, "Insert");
    Member(KeyCode::Home, "Home");
    Member(KeyCode::End, "End");
    Member(KeyCode::PageUp, "PageUp");
    Member(KeyCode::PageDown, "PageDown");
    // The names count from 1 while the offset counts from 0: i = 11 gives "F12", eleven above F1.
    for (int i = 0; i < 12; ++i) Member(At(KeyCode::F1, i), "F" + std::to_string(i + 1));
    Member(KeyCode::RightShift, "RightShift");
    Member(KeyCode::LeftShift, "LeftShift");
    Member(KeyCode::RightControl, "RightControl");
    Member(KeyCode::LeftControl, "LeftControl");
    Member(KeyCode::RightAlt, "RightAlt");
    Member(KeyCode::LeftAlt, "LeftAlt");
    for (int i = 0; i < 7; ++i) Member(At(KeyCode::Mouse0, i), "Mouse" + std::to_string(i));
    for (int i = 0; i < 20; ++i) {
      Member(At(KeyCode::JoystickButton0, i), "JoystickButton" + std::to_string(i));
    }

    // The engine's lower-case key names.
    Alias("backspace", KeyCode::Backspace);
    Alias("tab", KeyCode::Tab);
    Alias("return", KeyCode::Return);
    Alias("escape", KeyCode::Escape);
    Alias("space", KeyCode::Space);
    Alias("delete", KeyCode::Delete);
    Alias("'", KeyCode::Quote);
    Alias(",", KeyCode::Comma);
    Alias("-", KeyCode::Minus);
    Alias(".", KeyCode::Period);
    Alias("/", KeyCode::Slash);
    Alias(";", KeyCode::Semicolon);
    Alias("=", KeyCode::Equals);
    Alias("[", KeyCode::LeftBracket);
    Alias("\\", KeyCode::Backslash);
    Alias("]", KeyCode::RightBracket);
    Alias("`", KeyCode::BackQuote);
    for (int i = 0; i < 10; ++i) {
      Alias(std::to_string(i), At(KeyCode::Alpha0, i));
      // Brackets tell the keypad from the Alpha keys: "5" is Alpha5 and "[5]" is Keypad5.
      Alias("[" + std::to_string(i) + "]", At(KeyCode::Keypad0, i));
    }
    for (int i = 0; i < 26; ++i) Alias(std::string(1, char('a' + i)), At(KeyCode::A, i));
    // "enter" means the keypad key; KeyCode::Return answers to "return".
    Alias("enter", KeyCode::KeypadEnter);
    Alias("up", KeyCode::UpArrow);
    Alias("down", KeyCode::DownArrow);
    Alias("right", KeyCode::RightArrow);
    Alias("left", KeyCode::LeftArrow);
    Alias("insert", KeyCode::Insert);
    Alias("home", KeyCode::Home);
    Alias("end", KeyCode::End);
    Alias("page up", KeyCode::PageUp);
    Alias("page down", KeyCode::PageDown);
    for (int i = 0; i < 12; ++i) Alias("f" + std::to_string(i + 1), At(KeyCode::F1, i));
    Alias("right shift", KeyCode::RightShift);
    Alias("left shift", KeyCode::LeftShift);
    Alias("right ctrl", KeyCode::RightControl);
    Alias("left ctrl", KeyCode::LeftControl);
    Alias("right alt", KeyCode::RightAlt);
    Alias("left alt", KeyCode::LeftAlt);
    for (int i = 0; i < 7; ++i) Alias("mouse " + std::to_string(i), At(KeyCode::Mouse0, i));
    for (int i = 0; i < 20; ++i) {
      Alias("joystick button " + std::to_string(i), At(KeyCode::JoystickButton0, i));
    }
    // Must stay the last Member call, because pop_back drops whatever was listed last.
    Member(KeyCode::None, "None");
    all.pop_back();  // None is named but not listed
  }
};

const NameTables& Tables() {
  // A function-local static is initialised once, on the first call, even if several threads arrive
  // together.
  static const NameTables tables;
  return tables;
}

}  // namespace

std::string KeyCodeName(KeyCode key) {
  const auto& names = Tables().names;
  auto it = names.find(static_cast<int>(key));
  return it == names.end() ? std::string() : it->second;
}

// Matching is exact, case included: "Space" and "space" are both in the table, "SPACE" is not and
// gives None. The name "None" gives None too, so the result alone cannot tell it from an unknown
// name.
KeyCode KeyCodeFromName(const std::string& name) {
  const auto& lookup = Tables().lookup;
  auto it = lookup.find(name);
  return it == lookup.end() ? KeyCode::None : it->second;
}

KeyCode MouseButtonKey(int button) {
  if (button < 0 || button > 6)
    throw IndexError("Invalid mouse button index " + std::to_string(button));
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

const std::vector<KeyCode>& AllKeyCodes() { return Tables().all; }
