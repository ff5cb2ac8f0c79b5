#pragma once
// Puts events on SDL's queue as the system would, so tests can drive SdlBackend::PollInput.
// Positions are window pixels from the top left (touch: fractions of the window).
#include <cstdint>
#include <string>

#include "platform/input/key_code.h"

struct SdlEvents {
  static void Key(KeyCode key, bool down);
  /// `button` 0 primary, 1 secondary, 2 middle.
  static void MouseButton(int button, bool down, int x, int y);
  static void MouseMove(int x, int y);
  static void Wheel(int x, int y);
  static void Text(const std::string& utf8);
  enum class FingerAction { Down, Move, Up };
  static void Finger(FingerAction action, int64_t fingerId, float x, float y);
  static void FocusLost();
  static void Quit();
};
