#pragma once
// Navigation: the keyboard's and a game controller's way through the screen's Buttons. The
// arrow keys and W/A/S/D, the d-pad and the left stick move the selection to the nearest
// navigable Button in that direction; Return, Space and the controller's A click it. It runs
// in the pointer pass, after the pointer, so a press it uses is its alone: the rest of the frame
// sees no keys. Only Buttons a press could reach at their centre take part (a screen in front
// hides the ones behind); with none on the screen the keys are left to the game.
#include <functional>
#include <vector>

#include "platform/core/object.h"

class Button;

struct Navigation {
  /// Off until the game turns it on.
  static inline bool enabled = false;
  /// While true the keyboard is left alone (typing a name); the controller still navigates.
  static inline std::function<bool()> keyboardTaken;
  /// While true nothing navigates (a control waiting for its new key).
  static inline std::function<bool()> allTaken;

  /// The selected Button, or nullptr when none is on the screen.
  static Button* current();
  /// Selects `b` (nullptr clears the selection).
  static void Select(Button* b);
  /// The Buttons that take part now, in drawing order.
  static std::vector<Button*> Candidates();
  /// Runs once (the engine does it every frame after the pointer pass).
  static void Process();
  /// Forgets the selection and the stick's last direction.
  static void Reset();
};
