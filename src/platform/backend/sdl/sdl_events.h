#pragma once
// Puts events on SDL's queue as the system would, so tests can drive SdlBackend::PollInput.
// Positions are window pixels from the top left (touch: fractions of the window).
#include <cstdint>
#include <string>

#include "platform/input/gamepad.h"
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
  static void FocusGained();

  /// Plugs in a virtual game controller (no hardware; the backend sees it as SDL sends it);
  /// returns its id for the calls below, or -1 when SDL cannot make one.
  static int AttachController();
  /// The state changes now; SDL sends the event when the backend next polls.
  static void ControllerButton(int controller, GamepadButton button, bool down);
  /// The left stick, each axis -1 to 1, y up.
  static void ControllerStick(int controller, float x, float y);
  static void DetachController(int controller);
  static void Quit();
};
