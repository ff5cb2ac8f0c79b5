/*
 * Moves a selection between buttons by keys, d-pad and stick, and clicks the selected one. Each
 * frame Process() reads the move, checks that the selection can still be pressed, lets a pointer
 * press change it, then steps or clicks. The selection and the stick's last side live in one
 * static state, which an engine reset hook clears. Candidates() and IsCandidate() apply matching
 * conditions, one to the whole screen and one to a single button, so they must be changed
 * together.
 */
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
  Navigation::StickMemory stick;
};

State& S() {
  static State s;
  return s;
}

Vector2 Centre(const Rect& r) { return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

// Past half-way counts, back near the middle lets go: one move per push.
int StickSide(float v, int last) {
  if (v >= 0.5f) return 1;
  if (v <= -0.5f) return -1;
  // Between 0.25 and 0.5 the last side is kept, so a stick trembling around 0.5 moves once: 0.6,
  // 0.4, 0.55 is one push, but 0.6, 0.2, 0.55 is two.
  return std::fabs(v) < 0.25f ? 0 : last;
}

// Rectangles and buttons share their indices, so the index found names the button. Gives nullptr
// when `from` is not in the list or nothing lies ahead.
Button* Nearest(const std::vector<Button*>& all, const Button* from, Vector2 d) {
  std::vector<Rect> rects;
  rects.reserve(all.size());
  int at = -1;
  for (const Button* b : all) {
    if (b == from) at = static_cast<int>(rects.size());
    rects.push_back(UI::ScreenRectOf(b->gameObject()));
  }
  if (at < 0) return nullptr;
  int best = Navigation::NearestAhead(rects, at, d);
  return best < 0 ? nullptr : all[static_cast<size_t>(best)];
}

bool Taken(const std::function<bool()>& f) { return f && f(); }

[[maybe_unused]] const bool kReset = (Engine::AddResetHook([] { Navigation::Reset(); }), true);

}  // namespace

Navigation::Move Navigation::ReadMove(StickMemory& stick, bool keys) {
  Vector2 v = Input::leftStick();
  int sx = StickSide(v.x, stick.x), sy = StickSide(v.y, stick.y);
  bool stickRight = sx == 1 && stick.x != 1, stickLeft = sx == -1 && stick.x != -1;
  bool stickUp = sy == 1 && stick.y != 1, stickDown = sy == -1 && stick.y != -1;
  // Overwritten only now, since the push tests above compare with last frame's sides.
  stick.x = sx;
  stick.y = sy;
  auto key = [keys](KeyCode a, KeyCode b) {
    return keys && (Input::GetKeyDown(a) || Input::GetKeyDown(b));
  };
  auto pad = [](GamepadButton b) { return Input::GetGamepadButtonDown(b); };
  Move m;
  // Later checks replace earlier ones, so up and right together move right, not diagonally.
  if (key(KeyCode::UpArrow, KeyCode::W) || pad(GamepadButton::DPadUp) || stickUp)
    m.direction = {0, 1};
  if (key(KeyCode::DownArrow, KeyCode::S) || pad(GamepadButton::DPadDown) || stickDown)
    m.direction = {0, -1};
  if (key(KeyCode::LeftArrow, KeyCode::A) || pad(GamepadButton::DPadLeft) || stickLeft)
    m.direction = {-1, 0};
  if (key(KeyCode::RightArrow, KeyCode::D) || pad(GamepadButton::DPadRight) || stickRight)
    m.direction = {1, 0};
  m.press = key(KeyCode::Return, KeyCode::Space) ||
            (keys && Input::GetKeyDown(KeyCode::KeypadEnter)) || pad(GamepadButton::A);
  return m;
}

int Navigation::NearestAhead(const std::vector<Rect>& rects, int from, Vector2 d) {
  Vector2 c = Centre(rects[static_cast<size_t>(from)]);
  int best = -1;
  int bestTier = 3;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t k = 0; k < rects.size(); ++k) {
    if (static_cast<int>(k) == from) continue;
    const Rect& r = rects[k];
    Vector2 p = Centre(r);
    float ahead = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
    if (ahead <= 1) continue;
    float lo = d.x != 0 ? r.y : r.x, hi = d.x != 0 ? r.y + r.height : r.x + r.width;
    float at = d.x != 0 ? c.y : c.x;
    float side = at < lo ? lo - at : at > hi ? at - hi : 0;
    // The tier is compared before the score. A rectangle 100 ahead and 20 aside has tier 1 and
    // score 100 + 3 * 20 = 160, yet loses to one 300 straight ahead, which has tier 0. On a full
    // tie the earlier index stays.
    int tier = side == 0 ? 0 : side <= ahead ? 1 : 2;
    float score = ahead + 3 * side;
    if (tier < bestTier || (tier == bestTier && score < bestScore)) {
      bestTier = tier;
      bestScore = score;
      best = static_cast<int>(k);
    }
  }
  return best;
}

Button* Navigation::current() { return S().current.get(); }

void Navigation::Select(Button* b) { S().current = Ref<Button>(b); }

void Navigation::Reset() { S() = State{}; }

std::vector<Button*> Navigation::Candidates() {
  std::vector<GameObject*> order = UI::DrawOrder();
  std::vector<Button*> buttons;
  std::vector<Vector2> centres;
  for (GameObject* go : order) {
    Button* b = go->GetComponent<Button>();
    if (!b || !b->navigable || !b->IsInteractable()) continue;
    Rect r = UI::ScreenRectOf(go);
    if (r.width <= 0 || r.height <= 0) continue;
    // Both lists grow together, because reached[i] is compared with buttons[i] below.
    buttons.push_back(b);
    centres.push_back(Centre(r));
  }
  // Only those a press at their centre reaches.
  std::vector<Button*> reached = UI::ButtonsAt(order, centres);
  std::vector<Button*> out;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (reached[i] == buttons[i]) out.push_back(buttons[i]);
  return out;
}

void Navigation::Process() {
  State& s = S();
  // Read even while navigation is off, so a stick held through that time is not taken for a new
  // push afterwards.
  Move move = ReadMove(s.stick, !Taken(keyboardTaken));
  if (!enabled || Taken(allTaken)) return;

  // The whole list only when a move needs it or the selection is no longer one of them: most
  // frames nothing is pressed and the selected button is still there.
  std::vector<Button*> all;
  bool gathered = false;
  auto gather = [&] {
    if (!gathered) all = Candidates();
    gathered = true;
  };
  if (!IsCandidate(s.current.get())) {
    gather();
    if (all.empty()) {
      s.current = Ref<Button>();
      return;
    }
    // A new screen (or the selected button gone) starts at its first button.
    s.current = Ref<Button>(all.front());
  }
  // The pointer's press selects what it pressed, so the keys go on from there.
  if (Input::GetMouseButtonDown(0)) {
    Vector3 m = Input::mousePosition();
    Button* hit = UI::ButtonAt(Vector2(m.x, m.y));
    if (IsCandidate(hit)) s.current = Ref<Button>(hit);
  }

  Vector2 d = move.direction;
  bool press = move.press;

  if (d.x != 0 || d.y != 0) {
    gather();
    // With nothing in that direction the selection stays, but the frame is consumed all the same,
    // so the game does not act on the key.
    if (Button* next = Nearest(all, s.current.get(), d)) s.current = Ref<Button>(next);
    Input::ConsumeFrame();
  }
  if (press) {
    // Not null: the check above kept a valid selection, chose the first candidate or returned.
    // After a move in the same frame it is the button moved to.
    Button* b = s.current.get();
    // The press is the button's: "any key" and the pause key must not see it too.
    Input::ConsumeFrame();
    b->Click();
  }
}

bool Navigation::IsCandidate(const Button* b) {
  if (!b) return false;
  GameObject* go = b->gameObject();
  // Candidates() takes the one Button that GetComponent returns, so another on the same object is
  // refused here too.
  if (!go || go->GetComponent<Button>() != b || !b->navigable || !b->IsInteractable()) return false;
  if (!UI::IsDrawn(go)) return false;
  Rect r = UI::ScreenRectOf(go);
  if (r.width <= 0 || r.height <= 0) return false;
  return UI::ButtonAt(Centre(r)) == b;
}
