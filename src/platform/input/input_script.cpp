/*
 * Plays back scripted input: the scheduling calls turn keys, touches, mouse, stick, text and focus
 * into closures queued by frame, and Apply runs those that are due against the shared Input state.
 * The queue is one list, with next_ marking where the pending part begins; entries before it have
 * already run. Apply belongs after Input::BeginFrame, which would otherwise clear the presses and
 * text it just fed.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <utility>

#include "platform/core/errors.h"
#include "platform/input/input.h"

InputScript& InputScript::At(int frame, std::function<void()> action) {
  Event e{frame, order_++, std::move(action)};
  // Searches only the pending part, so an event for a frame already past still runs at the next
  // Apply. Ties keep call order: with PressAt(5, k) then PressAt(6, k), frame 6 releases before it
  // presses, so the second press counts.
  auto pos = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), e,
                              [](const Event& a, const Event& b) {
                                return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
                              });
  events_.insert(pos, std::move(e));
  return *this;
}

InputScript& InputScript::PressAt(int frame, KeyCode key) { return HoldAt(frame, key, 1); }

InputScript& InputScript::HoldAt(int frame, KeyCode key, int frames) {
  if (frames < 1) throw InvalidOperationError("InputScript: a hold lasts at least one frame");
  At(frame, [key] { Input::SetKeyState(key, true); });
  // HoldAt(5, key, 3) presses at 5 and releases at 8.
  return At(frame + frames, [key] { Input::SetKeyState(key, false); });
}

InputScript& InputScript::TouchAt(int frame, Vector2 position, int frames) {
  return SwipeAt(frame, position, position, frames);
}

InputScript& InputScript::SwipeAt(int frame, Vector2 from, Vector2 to, int frames) {
  if (frames < 1) throw InvalidOperationError("InputScript: a touch lasts at least one frame");
  // A finger id of its own keeps overlapping swipes separate touches.
  int finger = nextFinger_++;
  At(frame, [finger, from] { Input::TouchDown(finger, from); });
  // Over 4 frames from x 0 to 100, the moves give 25, 50 and 75, and the lift lands on 100.
  for (int k = 1; k < frames; ++k) {
    float t = static_cast<float>(k) / static_cast<float>(frames);
    Vector2 p(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    At(frame + k, [finger, p] { Input::TouchMove(finger, p); });
  }
  return At(frame + frames, [finger, to] { Input::TouchUp(finger, to); });
}

InputScript& InputScript::ClickAt(int frame, Vector2 position, int button) {
  KeyCode key = MouseButtonKey(button);
  // Queued before the press, so the pointer is in place when the button goes down.
  MoveMouseAt(frame, position);
  return PressAt(frame, key);
}

InputScript& InputScript::MoveMouseAt(int frame, Vector2 position) {
  return At(frame, [position] { Input::SetMousePosition(position); });
}

InputScript& InputScript::TypeAt(int frame, const std::string& text) {
  return At(frame, [text] { Input::AddText(text); });
}

InputScript& InputScript::PressAt(int frame, GamepadButton button) {
  return PressAt(frame, GamepadKey(button));
}

InputScript& InputScript::StickAt(int frame, Vector2 value) {
  return At(frame, [value] { Input::SetLeftStick(value); });
}

InputScript& InputScript::LoseFocusAt(int frame) {
  return At(frame, [] { Input::SetFocus(false); });
}

InputScript& InputScript::GainFocusAt(int frame) {
  return At(frame, [] { Input::SetFocus(true); });
}

InputScript& InputScript::TypeKeyAt(int frame, KeyCode key) {
  At(frame, [key] {
    Input::SetKeyState(key, true);
    // Adds text only if text input is on when the event runs.
    Input::AddKeyText(key);
  });
  return At(frame + 1, [key] { Input::SetKeyState(key, false); });
}

void InputScript::Apply(int frame) {
  // An action may schedule more; index rather than iterate.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    // Copied out, and next_ advanced first, because the action may insert into or clear events_.
    auto action = events_[next_].action;
    ++next_;
    action();
  }
}

bool InputScript::Done() const { return next_ >= events_.size(); }

int InputScript::LastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

void InputScript::Clear() {
  events_.clear();
  next_ = 0;
}
