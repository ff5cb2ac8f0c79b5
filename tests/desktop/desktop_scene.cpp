/*
 * Looks up what the active scene shows and where, and starts a quick match on request. Text comes
 * by two routes: canvas Text components pass through one visibility filter, while words in the
 * field are taken from a freshly built render list. Lookups by method name try the field's menu
 * items before canvas buttons. Nothing is cached between calls, so a rectangle holds only until
 * the scene moves, the window is resized or another scene loads.
 */
#include "desktop_scene.h"

#include <algorithm>

#include "framework/animation/animated_sprite.h"
#include "framework/core/game_menu_item.h"
#include "framework/util/utility_extensions.h"
#include "game/match/batter_panel.h"
#include "game/match/game_manager.h"
#include "game/match/game_menu_keys.h"
#include "game/match/swing_button.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace {

// Builds the path from the leaf upwards, putting each parent in front, as in "Canvas/Board/Runs".
// The picture tests search it for "/name/", which matches an object only when it has both an
// ancestor and a descendant on the path.
std::string PathOf(const Component* c) {
  std::string path = c->gameObject()->name;
  for (Transform* t = c->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Takes null, so callers can pass unset references straight in. Colour is not looked at: a fully
// transparent text still counts as shown.
bool Shown(const Text* t) {
  return t && t->enabled() && t->gameObject()->activeInHierarchy() && !t->text.empty();
}

void Add(std::vector<TextOnScreen>& out, const Text* t) {
  if (!Shown(t)) return;
  out.push_back({PathOf(t), t->text, t->ScreenRect(), t->color, t->fontSize});
}

GameObject* RootCanvasOf(const Graphic* g) {
  Canvas* c = g ? g->canvas() : nullptr;
  while (c && !c->isRootCanvas()) {
    // The search starts at the parent, so the canvas in hand cannot be found again and keep the
    // loop from climbing. With no canvas further up, the last one found is used.
    Transform* up = c->transform()->parent();
    Canvas* next = up ? up->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    if (!next) break;
    c = next;
  }
  return c ? c->gameObject() : nullptr;
}

}  // namespace

std::vector<TextOnScreen> ScoreboardTexts(const GameManager& gm) {
  const auto& ui = gm.uiInfo;
  std::vector<TextOnScreen> out;
  for (const Ref<Text>* r :
       {&ui.teamName, &ui.opposingTeamName, &ui.currentBatter, &ui.otherBatter, &ui.bowler,
        &ui.overStatus, &ui.currentRuns, &ui.teamShorthandName, &ui.opposingTeamShorthandName,
        &ui.requiredRuns, &ui.numberOut, &ui.runRate})
    Add(out, r->get());
  for (const auto& r : ui.runsPerBowl) Add(out, r.get());
  return out;
}

std::vector<TextOnScreen> BattingCardTexts(const GameManager& gm) {
  std::vector<TextOnScreen> out;
  for (const auto& ref : gm.uiInfo.batterPanels) {
    const BatterPanel* p = ref.get();
    if (!p) continue;
    // Name before runs, row by row: the card test steps by two to compare rows. A hidden or empty
    // text is skipped without a placeholder, which shifts every later entry by one.
    Add(out, p->tName.get());
    Add(out, p->tRuns.get());
  }
  return out;
}

std::vector<TextOnScreen> ActiveCanvasTexts(const GameManager& gm) {
  std::vector<TextOnScreen> out;
  GameObject* root = RootCanvasOf(gm.uiInfo.teamName.get());
  if (!root) return out;
  for (Text* t : root->GetComponentsInChildren<Text>()) Add(out, t);
  return out;
}

Rect BatterScreenRect(const GameManager& gm) { return FigureScreenRect(gm.batter.get()); }

Rect FigureScreenRect(const Component* figure) {
  return figure ? RendererScreenRect(figure->gameObject()->GetComponent<SpriteRenderer>()) : Rect();
}

Rect RendererScreenRect(const Renderer* r) {
  Camera* cam = Camera::main();
  if (!cam || !r) return Rect();
  Bounds b = r->bounds();
  Vector3 lo = b.min(), hi = b.max();
  // The limits start inside out, so the first corner projected replaces all four.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one axis: i = 5 (binary 101) gives hi.x, lo.y, hi.z. All eight corners
    // are needed because, under a turned or perspective camera, any of them can be the outermost
    // on the screen.
    Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    Vector3 s = cam->WorldToScreenPoint(corner);
    x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
    y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

namespace {

// The first active button of the open scene that `pred` accepts.
template <class P>
Button* FindActiveButton(P pred) {
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (Button* b : root->GetComponentsInChildren<Button>())
      if (b->gameObject()->activeInHierarchy() && pred(*b)) return b;
  return nullptr;
}

}  // namespace

// The first live menu item of the open scene that sends `message`.
GameMenuItem* FindMenuItem(const std::string& message) {
  for (GameMenuItem* item : GameMenuKeys::Candidates())
    for (const GameMenuItem::Message& m : item->messages)
      if (m.name == message) return item;
  return nullptr;
}

// The live swing button in the field that sends `swing`, by its face on the screen.
Rect SwingButtonRect(const std::string& swing) {
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (SwingButton* b : root->GetComponentsInChildren<SwingButton>())
      if (b->swing == swing && b->gameObject()->activeInHierarchy())
        return RendererScreenRect(b->GetComponent<Renderer>());
  return Rect();
}

bool ButtonCentre(const std::string& method, float& x, float& y) {
  Rect r;
  if (GameMenuItem* item = FindMenuItem(method)) r = GameMenuKeys::ScreenRectOf(item);
  // A zero width means that no menu item matched or that its face has no extent; either way the
  // search moves on. When every search fails, x and y keep the caller's values.
  if (r.width <= 0) r = SwingButtonRect(method);
  if (r.width > 0) {
    x = r.x + r.width / 2;
    y = r.y + r.height / 2;
    return true;
  }
  Button* b = FindActiveButton([&](const Button& b) {
    // The Graphic is required here because its rectangle is read below without another check.
    return b.gameObject()->GetComponent<Graphic>() &&
           std::any_of(b.onClick.begin(), b.onClick.end(),
                       [&](const Button::Call& c) { return c.method == method; });
  });
  if (!b) return false;
  r = b->gameObject()->GetComponent<Graphic>()->ScreenRect();
  x = r.x + r.width / 2;
  y = r.y + r.height / 2;
  return true;
}

std::vector<Rect> MenuItemRects(const std::string& message) {
  std::vector<Rect> out;
  for (GameMenuItem* item : GameMenuKeys::Candidates())
    for (const GameMenuItem::Message& m : item->messages)
      if (m.name == message) out.push_back(GameMenuKeys::ScreenRectOf(item));
  return out;
}

bool ClickQuickMatch() {
  if (GameMenuItem* item = FindMenuItem("QuickMatch")) {
    // Activates the item directly, with no pointer input involved. The result says only that an
    // item was found, not that a match began.
    item->Activate();
    return true;
  }
  Button* b = FindActiveButton([](const Button& b) {
    bool quick = false, starts = false;
    for (const Button::Call& c : b.onClick) {
      quick |= c.method == "SetTournamentMode" && !c.boolArgument;
      starts |= c.method == "StartGame";
    }
    // Both calls must be on the same button, in either order. One that starts the game with
    // tournament mode set to true is passed over.
    return quick && starts;
  });
  if (b) b->Click();
  return b != nullptr;
}

bool BatterHasTexture(const GameManager& gm) {
  const AnimatedSprite* batter = gm.batter.get();
  auto* sr = batter ? batter->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
  return sr && sr->sprite && sr->sprite->texture;
}

std::vector<TextOnScreen> FieldTextsUnder(GameObject* root) {
  std::vector<TextOnScreen> out;
  if (!root) return out;
  RenderList list = RenderList::Build();
  for (const CameraPass& pass : list.cameras)
    for (const DrawItem& item : pass.items) {
      // A draw item's source need not be a Component; the cast then gives null and the item is
      // skipped.
      auto* c = dynamic_cast<const Component*>(item.source);
      if (!item.isText || !c || !UtilityExtensions::IsChildOf(c, root)) continue;
      out.push_back(
          {PathOf(c), item.text.text, item.text.rect, item.text.color, item.text.fontSize});
    }
  return out;
}

std::vector<TextOnScreen> TextsUnder(GameObject* root) {
  std::vector<TextOnScreen> out;
  if (root)
    for (Text* t : root->GetComponentsInChildren<Text>()) Add(out, t);
  return out;
}
