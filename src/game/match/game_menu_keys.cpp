/*
 * Moves a menu focus by keys or controller among the items visible on screen, and presses the
 * focused one. Update gathers the live items, settles which has the focus, then applies one move
 * or press; LateUpdate puts the frame round the result. The focus is not stored here: it is the
 * current GameMenu plus that menu's currentItem. Changes made elsewhere are found by comparing
 * each menu's item with seen_, noted at the end of an earlier Update.
 */
#include "game/match/game_menu_keys.h"

#include <algorithm>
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

// Focus() uses myMenu unchecked and the screen rectangle needs coloredObject, so an item lacking
// either is refused here.
bool Live(const GameMenuItem* item) {
  if (!item || !item->enabled() || item->IsDestroying()) return false;
  const GameObject* go = item->gameObject();
  if (!go->activeInHierarchy() || go->IsDestroying()) return false;
  const GameMenu* menu = item->myMenu.get();
  return menu && menu->gameObject()->activeInHierarchy() && item->coloredObject;
}

// As the screen's own keys choose.
GameMenuItem* Nearest(const std::vector<GameMenuItem*>& all, const GameMenuItem* from, Vector2 d) {
  std::vector<Rect> rects;
  rects.reserve(all.size());
  int at = -1;
  for (const GameMenuItem* item : all) {
    // Taken before the push, so it is the index this item's rectangle gets; rects and all must
    // stay parallel for best to map back to an item.
    if (item == from) at = static_cast<int>(rects.size());
    rects.push_back(GameMenuKeys::ScreenRectOf(item));
  }
  if (at < 0) return nullptr;
  int best = Navigation::NearestAhead(rects, at, d);
  return best < 0 ? nullptr : all[static_cast<size_t>(best)];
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

// Projects the eight corners of the face's bounds and returns the box round them. The bits of i
// pick the corner: i = 5 takes hi.x, lo.y, hi.z. One corner level with or behind the camera gives
// an empty Rect, which Candidates() drops.
Rect GameMenuKeys::ScreenRectOf(const GameMenuItem* item) {
  Camera* cam = Camera::main();
  const Renderer* face = item ? item->coloredObject.get() : nullptr;
  if (!cam || !face) return Rect();
  Bounds b = face->bounds();
  Vector3 lo = b.min(), hi = b.max();
  // Starts inside out, so the first corner sets all four limits.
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
  Navigation::Move move = Navigation::ReadMove(stick_, true);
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
    // When the current menu has no candidate, the first item of any menu gets the focus.
    auto first = std::find_if(all.begin(), all.end(),
                              [menu](GameMenuItem* i) { return i->myMenu.get() == menu; });
    at = first != all.end() ? *first : all.front();
    Focus(at);
  }

  Vector2 d = move.direction;
  bool press = move.press;
  if (d.x != 0 || d.y != 0) {
    if (GameMenuItem* next = Nearest(all, at, d)) Focus(next);
    // Consumed even if nothing lies in that direction. A direction also wins over a press in the
    // same frame.
    Input::ConsumeFrame();
  } else if (press) {
    Input::ConsumeFrame();
    at->Activate();
  }

  seen_.clear();
  // Gathered afresh, since Activate() may have shown or hidden items; one entry is kept per menu.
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
  // localScale is multiplied by the parent's scale, so that is divided out first, except when
  // zero. A face 3 wide under a parent scaled 2 with margin 0.1 gives 3 / 2 + 0.2 = 1.7, or 3.4 in
  // the world.
  auto axis = [](float s, float h) { return h == 0 ? s : s / h; };
  t->SetRotation(ft->rotation());
  // Just behind the face, so it shows round it.
  t->SetPosition(ft->position() + ft->rotation() * Vector3(0, 0, 0.02f * home.z));
  t->localScale = Vector3(axis(size.x, home.x) + 2 * margin, axis(size.y, home.y) + 2 * margin, 1);
  if (!f->activeSelf()) f->SetActive(true);
}
