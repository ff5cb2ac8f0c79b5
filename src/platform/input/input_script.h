#pragma once
// A timetable of input for tests and bots: events are scheduled by frame number and fed to
// Input by Apply(frame), which the caller runs right after Input::BeginFrame of that frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math/vector2.h"
#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"

struct InputScript {
  /// Key down at `frame`, up at `frame + 1`.
  InputScript& PressAt(int frame, KeyCode key);
  /// Key down at `frame`, up at `frame + frames` (frames >= 1).
  InputScript& HoldAt(int frame, KeyCode key, int frames);
  /// A finger down at `frame`, lifted at `frame + frames` at the same place.
  InputScript& TouchAt(int frame, Vector2 position, int frames = 1);
  /// A finger down at `from` at `frame`, moved in equal steps each frame, lifted at `to` at
  /// `frame + frames`.
  InputScript& SwipeAt(int frame, Vector2 from, Vector2 to, int frames);
  /// Mouse moved to `position` and button pressed at `frame`, released at `frame + 1`.
  InputScript& ClickAt(int frame, Vector2 position, int button = 0);
  InputScript& MoveMouseAt(int frame, Vector2 position);
  InputScript& TypeAt(int frame, const std::string& text);
  /// A controller button down at `frame`, up at `frame + 1`.
  InputScript& PressAt(int frame, GamepadButton button);
  /// The left stick moved to `value` at `frame` (it stays there).
  InputScript& StickAt(int frame, Vector2 value);
  /// The window loses (or gets back) the keyboard focus at `frame`.
  InputScript& LoseFocusAt(int frame);
  InputScript& GainFocusAt(int frame);
  /// As PressAt, and the key also types what a keyboard types for it while text input is on
  /// (Input::AddKeyText): Backspace, Return, Enter and Tab.
  InputScript& TypeKeyAt(int frame, KeyCode key);
  /// Anything else, run at `frame`.
  InputScript& At(int frame, std::function<void()> action);

  /// Feeds every event due at or before `frame` that has not been fed yet, in frame order
  /// and, within a frame, in the order scheduled.
  void Apply(int frame);
  /// True once every scheduled event has been fed.
  bool Done() const;
  /// The last frame with an event, or -1 for an empty script.
  int LastFrame() const;
  void Clear();

 private:
  struct Event {
    int frame;
    long order;
    std::function<void()> action;
  };
  std::vector<Event> events_;  // kept sorted by (frame, order)
  size_t next_ = 0;            // first event not yet fed
  long order_ = 0;
  int nextFinger_ = 100;  // clear of the small ids a real backend hands out
};
