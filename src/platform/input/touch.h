#pragma once
// One finger on the screen, as Input reports it for the current frame.
#include "platform/core/math/vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;                   ///< stable while the finger stays down
  Vector2 position{0.0f, 0.0f};       ///< pixels, origin bottom-left, y up
  Vector2 deltaPosition{0.0f, 0.0f};  ///< movement this frame, pixels
  float deltaTime = 0.0f;             ///< seconds since the last change of this touch
  int tapCount = 1;                   ///< 2 for the second quick tap at the same place, and so on
  TouchPhase phase = TouchPhase::Began;
};
