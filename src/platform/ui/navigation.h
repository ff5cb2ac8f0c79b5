#pragma once
// Navigation: the keyboard's and a game controller's way through the screen's Buttons. The
// arrow keys and W/A/S/D, the d-pad and the left stick move the selection to the nearest
// navigable Button in that direction; Return, Space and the controller's A click it. It runs
// in the pointer pass, after the pointer, so a press it uses is its alone: the rest of the frame
// sees no keys. Only Buttons a press could reach at their centre take part (a screen in front
// hides the ones behind); with none on the screen the keys are left to the game.
#include <functional>
#include <vector>

#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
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
  /// Whether `b` is one of Candidates() (false for nullptr), without gathering them all.
  static bool IsCandidate(const Button* b);
  /// Runs once (the engine does it every frame after the pointer pass).
  static void Process();
  /// Forgets the selection and the stick's last direction.
  static void Reset();

  // The rules of a move, shared with anything else the keys walk through (menus in the field).

  /// The stick's side on each axis last frame: it moves once per push, as a key press does.
  struct StickMemory {
    int x = 0, y = 0;
  };
  /// What the keys (unless `keys` is false), the d-pad and the stick ask for this frame.
  struct Move {
    Vector2 direction;  // (0, 0): none
    bool press = false;
  };
  /// Reads this frame's move; `stick` is updated whether or not the move is used.
  static Move ReadMove(StickMemory& stick, bool keys);
  /// The index of the nearest of `rects` ahead of `rects[from]` in direction `d`, or -1. First
  /// those straight ahead (the centre within their extent across the move: a row walked along, a
  /// wide item above a narrow one), then those within 45 degrees, then any. Off to the side is
  /// measured to the edge and costs three times a step ahead.
  static int NearestAhead(const std::vector<Rect>& rects, int from, Vector2 d);
};
