#pragma once
// SDL key codes <-> the engine's KeyCode, and SDL's controller buttons <-> GamepadButton.
// Internal to the SDL backend.
#include <cstdint>

#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"

/// The engine key for an SDL_Keycode (layout-dependent, as the engine's keys are); None when
/// the key has no counterpart.
KeyCode KeyFromSdl(int32_t sdlKey);
/// The SDL_Keycode that KeyFromSdl maps to `key`; 0 when there is none.
int32_t SdlFromKey(KeyCode key);
/// KeyCode::Mouse0 + n for SDL's button numbers (left, right, middle, x1, x2); None otherwise.
KeyCode MouseButtonFromSdl(int sdlButton);
int SdlFromMouseButton(int button);
/// The engine's button for an SDL_GameControllerButton; false when it has none.
bool GamepadButtonFromSdl(int sdlButton, GamepadButton& out);
/// The SDL_GameControllerButton of `button`.
int SdlFromGamepadButton(GamepadButton button);
