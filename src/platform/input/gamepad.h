#pragma once
// Game controller buttons. Each is a key of its own (KeyCode::JoystickButton0 + its number), so
// the key queries and "any key" see controller presses as they see the keyboard's.
#include "platform/input/key_code.h"

/// In the usual layout: A at the bottom of the four face buttons, B right, X left, Y top.
enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  LeftStick,
  RightStick,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Guide,
};

constexpr int kGamepadButtonCount = 15;

constexpr KeyCode GamepadKey(GamepadButton button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) +
                              static_cast<int>(button));
}
