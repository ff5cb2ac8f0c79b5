/*
 * Translates keys, mouse buttons and controller buttons between SDL's numbers and the engine's
 * enums. Each kind has one constant table of pairs, scanned from the front in either direction, so
 * an entry added there serves both ways and the first match wins. Keys numbered 1 to 127 skip the
 * table and are checked against KeyCodeName instead. Nothing here keeps state between calls, and
 * each lookup has its own result for no match.
 */
#include "platform/backend/sdl/sdl_keys.h"

#include <SDL.h>

#include <utility>

namespace {

// Keys whose SDL code is not the same number as the engine's.
const std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
};

// SDL counts left 1, middle 2, right 3, while the engine puts right before middle, so a plain
// subtraction would swap those two.
const std::pair<int, KeyCode> kButtons[] = {
    {SDL_BUTTON_LEFT, KeyCode::Mouse0},   {SDL_BUTTON_RIGHT, KeyCode::Mouse1},
    {SDL_BUTTON_MIDDLE, KeyCode::Mouse2}, {SDL_BUTTON_X1, KeyCode::Mouse3},
    {SDL_BUTTON_X2, KeyCode::Mouse4},
};

// SDL buttons left out here, such as paddles, make GamepadButtonFromSdl return false.
const std::pair<SDL_GameControllerButton, GamepadButton> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

}  // namespace

KeyCode KeyFromSdl(int32_t sdlKey) {
  // Printable ASCII, backspace, tab, return, escape and delete share their numbers.
  if (sdlKey > 0 && sdlKey < 128) {
    auto k = static_cast<KeyCode>(sdlKey);
    // The cast accepts any number, so one for which the engine has no name is turned into None
    // here.
    return KeyCodeName(k).empty() ? KeyCode::None : k;
  }
  // SDL sets bit 30 in codes of keys that produce no character, such as F1, which puts them far
  // above 127.
  for (const auto& [s, k] : kKeys)
    if (s == sdlKey) return k;
  return KeyCode::None;
}

int32_t SdlFromKey(KeyCode key) {
  int v = static_cast<int>(key);
  // Mirrors the range test in KeyFromSdl, so a named key such as 97 comes back as 97 both ways.
  if (v > 0 && v < 128) return KeyCodeName(key).empty() ? 0 : v;
  for (const auto& [s, k] : kKeys)
    if (k == key) return s;
  return 0;
}

KeyCode MouseButtonFromSdl(int sdlButton) {
  for (const auto& [s, k] : kButtons)
    if (s == sdlButton) return k;
  return KeyCode::None;
}

int SdlFromMouseButton(int button) {
  // `button` is an offset from Mouse0: 1 matches Mouse1 and returns SDL_BUTTON_RIGHT, which is 3.
  for (const auto& [s, k] : kButtons)
    if (static_cast<int>(k) - static_cast<int>(KeyCode::Mouse0) == button) return s;
  // SDL's mouse buttons start at 1, so 0 cannot be mistaken for one.
  return 0;
}

bool GamepadButtonFromSdl(int sdlButton, GamepadButton& out) {
  for (const auto& [s, b] : kPadButtons)
    if (s == sdlButton) {
      // Written on a match only; after false the caller's value is unchanged.
      out = b;
      return true;
    }
  return false;
}

int SdlFromGamepadButton(GamepadButton button) {
  for (const auto& [s, b] : kPadButtons)
    if (b == button) return s;
  // Zero would not do for "none" here, as it is SDL's number for button A.
  return SDL_CONTROLLER_BUTTON_INVALID;
}
