#include "game/match/game_menu_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/game_menu.h"
#include "framework/core/game_menu_item.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/reflect/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/navigation.h"

VLM_REGISTER(GameMenuKeys, Behaviour)
    .Field("frame", &GameMenuKeys::frame)
    .Field("margin", &GameMenuKeys::margin);

namespace {

bool Live(const GameMenuItem* item) {
  if (!item || !item->enabled() || item->IsDestroying()) return false;
  const GameObject* go = item->gameObject();
  if (!go->activeInHierarchy() || go->IsDestroying()) return false;
  const GameMenu* menu = item->myMenu.get();
  return menu && menu->gameObject()->activeInHierarchy() && item->coloredObject;
}

Vector2 Centre(const Rect& r) { return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); }

// Past half-way counts, back near the middle lets go: one move per push.
int StickSide(float v, int last) {
  if (v >= 0.5f) return 1;
  if (v <= -0.5f) return -1;
  return std::fabs(v) < 0.25f ? 0 : last;
}

// As the screen's own keys choose: straight ahead first, then within 45 degrees, then any; off
// to the side costs three times a step ahead.
GameMenuItem* Nearest(const std::vector<GameMenuItem*>& all, const GameMenuItem* from, Vector2 d) {
  Vector2 c = Centre(GameMenuKeys::ScreenRectOf(from));
  GameMenuItem* best = nullptr;
  int bestTier = 3;
  float bestScore = std::numeric_limits<float>::max();
  for (GameMenuItem* item : all) {
    if (item == from) continue;
    Rect r = GameMenuKeys::ScreenRectOf(item);
    Vector2 p = Centre(r);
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
      best = item;
    }
  }
  return best;
}

void Focus(GameMenuItem* item) {
  GameMenu* menu = item->myMenu.get();
  GameMenu::SetCurrentGameMenu(menu);
  menu->currentItem = item;
}

}  // namespace

std::vector<GameMenuItem*> GameMenuKeys::Candidates() {
  std::vector<GameMenuItem*> out;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (GameMenuItem* item : root->GetComponentsInChildren<GameMenuItem>())
      if (Live(item) && ScreenRectOf(item).width > 0) out.push_back(item);
  return out;
}

Rect GameMenuKeys::ScreenRectOf(const GameMenuItem* item) {
  Camera* cam = Camera::main();
  const Renderer* face = item ? item->coloredObject.get() : nullptr;
  if (!cam || !face) return Rect();
  Bounds b = face->bounds();
  Vector3 lo = b.min(), hi = b.max();
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int i = 0; i < 8; ++i) {
    Vector3 s = cam->WorldToScreenPoint(
        Vector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    if (s.z <= 0) return Rect();
    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

GameMenuItem* GameMenuKeys::Current() {
  GameMenu* menu = GameMenu::currentGameMenu();
  GameMenuItem* item = menu ? menu->currentItem.get() : nullptr;
  return Live(item) ? item : nullptr;
}

void GameMenuKeys::Update() {
  Vector2 stick = Input::leftStick();
  int sx = StickSide(stick.x, stickX_), sy = StickSide(stick.y, stickY_);
  bool stickRight = sx == 1 && stickX_ != 1, stickLeft = sx == -1 && stickX_ != -1;
  bool stickUp = sy == 1 && stickY_ != 1, stickDown = sy == -1 && stickY_ != -1;
  stickX_ = sx;
  stickY_ = sy;
  // A screen of Buttons in front has the keys.
  if (Navigation::current()) return;
  std::vector<GameMenuItem*> all = Candidates();
  if (all.empty()) return;

  // A touch or a click that highlighted an item of another menu moves the focus there.
  for (auto& [menu, item] : seen_) {
    GameMenu* m = menu.get();
    if (m && m != GameMenu::currentGameMenu() && m->currentItem.get() != item.get() &&
        Live(m->currentItem.get()))
      Focus(m->currentItem.get());
  }
  GameMenuItem* at = Current();
  if (!at || std::find(all.begin(), all.end(), at) == all.end()) {
    // A menu just shown (or its item gone) starts at its first item.
    GameMenu* menu = GameMenu::currentGameMenu();
    auto first = std::find_if(all.begin(), all.end(),
                              [menu](GameMenuItem* i) { return i->myMenu.get() == menu; });
    at = first != all.end() ? *first : all.front();
    Focus(at);
  }

  auto key = [](KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); };
  auto pad = [](GamepadButton b) { return Input::GetGamepadButtonDown(b); };
  Vector2 d(0, 0);
  if (key(KeyCode::UpArrow, KeyCode::W) || pad(GamepadButton::DPadUp) || stickUp) d = {0, 1};
  if (key(KeyCode::DownArrow, KeyCode::S) || pad(GamepadButton::DPadDown) || stickDown) d = {0, -1};
  if (key(KeyCode::LeftArrow, KeyCode::A) || pad(GamepadButton::DPadLeft) || stickLeft) d = {-1, 0};
  if (key(KeyCode::RightArrow, KeyCode::D) || pad(GamepadButton::DPadRight) || stickRight)
    d = {1, 0};
  bool press = key(KeyCode::Return, KeyCode::Space) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
               pad(GamepadButton::A);
  if (d.x != 0 || d.y != 0) {
    if (GameMenuItem* next = Nearest(all, at, d)) Focus(next);
    Input::ConsumeFrame();
  } else if (press) {
    Input::ConsumeFrame();
    at->Activate();
  }

  seen_.clear();
  for (GameMenuItem* item : Candidates()) {
    GameMenu* m = item->myMenu.get();
    if (std::none_of(seen_.begin(), seen_.end(), [m](const auto& s) { return s.first.get() == m; }))
      seen_.emplace_back(m, m->currentItem);
  }
}

void GameMenuKeys::LateUpdate() { PlaceFrame(Navigation::current() ? nullptr : Current()); }

void GameMenuKeys::PlaceFrame(GameMenuItem* item) {
  GameObject* f = frame.get();
  if (!f) return;
  Renderer* face = item ? item->coloredObject.get() : nullptr;
  if (!face) {
    if (f->activeSelf()) f->SetActive(false);
    return;
  }
  Transform* t = f->transform();
  Transform* ft = face->transform();
  Vector3 home = t->parent() ? t->parent()->lossyScale() : Vector3(1, 1, 1);
  Vector3 size = ft->lossyScale();
  auto axis = [](float s, float h) { return h == 0 ? s : s / h; };
  t->SetRotation(ft->rotation());
  // Just behind the face, so it shows round it.
  t->SetPosition(ft->position() + ft->rotation() * Vector3(0, 0, 0.02f * home.z));
  t->localScale = Vector3(axis(size.x, home.x) + 2 * margin, axis(size.y, home.y) + 2 * margin, 1);
  if (!f->activeSelf()) f->SetActive(true);
}
