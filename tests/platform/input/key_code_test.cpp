/*
 * Checks the conversion between key codes and names in both directions, and the numbers behind the
 * codes. The first test sends each code from AllKeyCodes to its name and back; the others use
 * fixed tables. None has a name of its own and is also the answer for unknown text, so the result
 * alone can't tell the two apart.
 */
#include "platform/input/key_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(KeyCodeTest, EveryMemberNameRoundTripsAndIsUnique) {
  std::set<std::string> seen;
  for (KeyCode key : AllKeyCodes()) {
    std::string name = KeyCodeName(key);
    ASSERT_FALSE(name.empty()) << static_cast<int>(key);
    // insert returns false in second when the name is already in the set, so two codes sharing a
    // name fail here.
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
  }
  EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
  EXPECT_EQ(KeyCodeFromName("None"), KeyCode::None);
  // A number without a named key gives an empty name, not "None".
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}

// Scene data may store keys as numbers; the values must keep their conventional meaning.
TEST(KeyCodeTest, ConventionalValuesAndNamesOfSeries) {
  struct Case {
    KeyCode key;
    int value;
    const char* name;
  };
  // The ends of a run pin its length: Mouse0 at 323 and Mouse6 at 329 leave five numbers for the
  // buttons between them.
  const Case cases[] = {
      {KeyCode::Space, 32, "Space"},
      {KeyCode::Alpha9, 57, "Alpha9"},
      {KeyCode::A, 97, "A"},
      {KeyCode::Z, 122, "Z"},
      {KeyCode::Keypad9, 265, "Keypad9"},
      {KeyCode::KeypadEnter, 271, "KeypadEnter"},
      {KeyCode::UpArrow, 273, "UpArrow"},
      {KeyCode::LeftArrow, 276, "LeftArrow"},
      {KeyCode::F12, 293, "F12"},
      {KeyCode::LeftShift, 304, "LeftShift"},
      {KeyCode::LeftAlt, 308, "LeftAlt"},
      {KeyCode::Mouse0, 323, "Mouse0"},
      {KeyCode::Mouse6, 329, "Mouse6"},
      {KeyCode::JoystickButton19, 349, "JoystickButton19"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.key), c.value) << c.name;
    EXPECT_EQ(KeyCodeName(c.key), c.name);
  }
}

TEST(KeyCodeTest, LowerCaseKeyNames) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Second spellings, beside the names KeyCodeName returns. Brackets mean the keypad, and "enter"
  // is the keypad's key while "return" is KeyCode::Return.
  const Case cases[] = {
      {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},
      {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},
      {"space", KeyCode::Space},
      {"return", KeyCode::Return},
      {"escape", KeyCode::Escape},
      {"backspace", KeyCode::Backspace},
      {"a", KeyCode::A},
      {"z", KeyCode::Z},
      {"0", KeyCode::Alpha0},
      {"9", KeyCode::Alpha9},
      {"[3]", KeyCode::Keypad3},
      {"enter", KeyCode::KeypadEnter},
      {"f1", KeyCode::F1},
      {"f12", KeyCode::F12},
      {"left shift", KeyCode::LeftShift},
      {"right ctrl", KeyCode::RightControl},
      {"left alt", KeyCode::LeftAlt},
      {"page up", KeyCode::PageUp},
      {"mouse 0", KeyCode::Mouse0},
      {"mouse 2", KeyCode::Mouse2},
      {"joystick button 3", KeyCode::JoystickButton3},
      {",", KeyCode::Comma},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
}

TEST(KeyCodeTest, UnknownNamesGiveNone) {
  // Matching is exact in case and spacing: "left" and "LeftArrow" are known, but a mix of the two
  // is not.
  for (const char* name : {"", "Left", "leftarrow", "LEFT", "mouse 7", "f13", "Mouse7", " a"}) {
    EXPECT_EQ(KeyCodeFromName(name), KeyCode::None) << '"' << name << '"';
  }
}
