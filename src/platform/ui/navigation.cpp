#include "platform/ui/navigation.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace {

struct State {
  Ref<Button> current;
  // The stick's last direction: it moves once per push, as a key press does.
  int stickX = 0, stickY = 0;
};

State& S() {
  static State s;
  return s;
}

Vector2 Centre(const Button* b) {
  Rect r = UI::ScreenRectOf(b->gameObject());
  return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

bool Contains(const std::vector<Button*>& v, const Button* b) {
  for (const Button* x : v)
    if (x == b) return true;
  return false;
}

// Past half-way counts, back near the middle lets go: one move per push.
int StickSide(float v, int last) {
  if (v >= 0.5f) return 1;
  if (v <= -0.5f) return -1;
  return std::fabs(v) < 0.25f ? 0 : last;
}

// The nearest candidate ahead of `from` in direction `d`. First those straight ahead (the
// selection's centre within their extent across the move: a row walked along, a wide button
// above a narrow one), then those within 45 degrees, then any. Off to the side is measured to
// the candidate's edge and costs three times a step ahead.
Button* Nearest(const std::vector<Button*>& all, const Button* from, Vector2 d) {
  Vector2 c = Centre(from);
  Button* best = nullptr;
  int bestTier = 3;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : all) {
    if (b == from) continue;
    Rect r = UI::ScreenRectOf(b->gameObject());
    Vector2 p = Centre(b);
    float ahead = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
    if (ahead <= 1) continue;
    float lo = d.x != 0 ? r.y : r.x, hi = d.x != 0 ? r.y + r.height : r.x + r.width;
    float at = d.x != 0 ? c.y : c.x;
    float side = at < lo ? lo - at : at > hi ? at - hi : 0;
    int tier = side == 0 ? 0 : side <= ahead ? 1 : 2;
    float score = ahead + 3 * side;
    if (tier < bestTier || (tier == bestTier && score < bestScore)) {
      bestTier = tier;
      bestScore = score;
      best = b;
    }
  }
  return best;
}

bool Taken(const std::function<bool()>& f) { return f && f(); }

[[maybe_unused]] const bool kReset = (Engine::AddResetHook([] { Navigation::Reset(); }), true);

}  // namespace

Button* Navigation::current() { return S().current.get(); }

void Navigation::Select(Button* b) { S().current = Ref<Button>(b); }

void Navigation::Reset() { S() = State{}; }

std::vector<Button*> Navigation::Candidates() {
  std::vector<Button*> out;
  for (GameObject* go : UI::DrawOrder()) {
    Button* b = go->GetComponent<Button>();
    if (!b || !b->navigable || !b->IsInteractable()) continue;
    Rect r = UI::ScreenRectOf(go);
    if (r.width <= 0 || r.height <= 0) continue;
    if (UI::ButtonAt(Centre(b)) != b) continue;
    out.push_back(b);
  }
  return out;
}

void Navigation::Process() {
  State& s = S();
  Vector2 stick = Input::leftStick();
  int sx = StickSide(stick.x, s.stickX), sy = StickSide(stick.y, s.stickY);
  bool stickRight = sx == 1 && s.stickX != 1, stickLeft = sx == -1 && s.stickX != -1;
  bool stickUp = sy == 1 && s.stickY != 1, stickDown = sy == -1 && s.stickY != -1;
  s.stickX = sx;
  s.stickY = sy;
  if (!enabled || Taken(allTaken)) return;

  std::vector<Button*> all = Candidates();
  if (all.empty()) {
    s.current = Ref<Button>();
    return;
  }
  // A new screen (or the selected button gone) starts at its first button.
  if (!Contains(all, s.current.get())) s.current = Ref<Button>(all.front());
  // The pointer's press selects what it pressed, so the keys go on from there.
  if (Input::GetMouseButtonDown(0)) {
    Vector3 m = Input::mousePosition();
    Button* hit = UI::ButtonAt(Vector2(m.x, m.y));
    if (Contains(all, hit)) s.current = Ref<Button>(hit);
  }

  bool keys = !Taken(keyboardTaken);
  auto key = [keys](KeyCode a, KeyCode b) {
    return keys && (Input::GetKeyDown(a) || Input::GetKeyDown(b));
  };
  auto pad = [](GamepadButton b) { return Input::GetGamepadButtonDown(b); };
  Vector2 d(0, 0);
  if (key(KeyCode::UpArrow, KeyCode::W) || pad(GamepadButton::DPadUp) || stickUp) d = {0, 1};
  if (key(KeyCode::DownArrow, KeyCode::S) || pad(GamepadButton::DPadDown) || stickDown) d = {0, -1};
  if (key(KeyCode::LeftArrow, KeyCode::A) || pad(GamepadButton::DPadLeft) || stickLeft) d = {-1, 0};
  if (key(KeyCode::RightArrow, KeyCode::D) || pad(GamepadButton::DPadRight) || stickRight)
    d = {1, 0};
  bool press = key(KeyCode::Return, KeyCode::Space) ||
               (keys && Input::GetKeyDown(KeyCode::KeypadEnter)) || pad(GamepadButton::A);

  if (d.x != 0 || d.y != 0) {
    if (Button* next = Nearest(all, s.current.get(), d)) s.current = Ref<Button>(next);
    Input::ConsumeFrame();
  }
  if (press) {
    Button* b = s.current.get();
    // The press is the button's: "any key" and the pause key must not see it too.
    Input::ConsumeFrame();
    b->Click();
  }
}
