#include "platform/ui/ui.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/navigation.h"
#include "platform/ui/rect_transform.h"

namespace {

struct PointerState {
  Ref<Button> mousePress;
  bool mouseDown = false;
  std::map<int, Ref<Button>> touchPress;
};
PointerState& State() {
  static PointerState s;
  return s;
}

// Every object holding a Canvas in the open scenes, in scene order, as of a hierarchy version
// (parent links, sibling and root order, component lists): activity and enabled flags, which
// change without a version, are read fresh each time.
struct CanvasHolders {
  uint64_t version = 0;
  const Scene* scenes[2] = {nullptr, nullptr};
  std::vector<GameObject*> objects;
  std::vector<GameObject*> buttons;  ///< objects beneath a holder (or one) with a Button
};

bool HoldsA(const GameObject* go, bool canvas) {
  for (auto& c : go->components())
    if (canvas ? FastCast<Canvas>(c.get()) != nullptr : FastCast<Button>(c.get()) != nullptr)
      return true;
  return false;
}

// Where an object comes in a walk down the open scenes' roots: scene, root, then the child
// index at each level below.
bool PlaceOf(GameObject* go, const std::unordered_map<const GameObject*, int>& roots,
             std::vector<int>& key) {
  key.clear();
  Transform* t = go->transform();
  for (Transform* p = t->parent(); p; t = p, p = p->parent()) key.push_back(t->GetSiblingIndex());
  auto it = roots.find(t->gameObject());
  if (it == roots.end()) return false;
  key.push_back(it->second);
  std::reverse(key.begin(), key.end());
  return true;
}

const CanvasHolders& HoldersNow() {
  static CanvasHolders h;
  const Scene* scenes[2] = {SceneManager::GetActiveScene(), SceneManager::PersistentScene()};
  if (h.version != Engine::hierarchyVersion || h.scenes[0] != scenes[0] ||
      h.scenes[1] != scenes[1]) {
    h.objects.clear();
    h.buttons.clear();
    // From the few objects with a Canvas or a Button, not a walk over every object: the
    // version changes whenever anything is made or destroyed.
    std::unordered_map<const GameObject*, int> roots;
    for (const Scene* s : scenes)
      for (GameObject* root : s->GetRootGameObjects())
        roots.emplace(root, static_cast<int>(roots.size()));
    std::vector<std::pair<std::vector<int>, GameObject*>> found;
    std::vector<int> key;
    for (const Component* c : ui_detail::Tracked()) {
      GameObject* go = c->gameObject();
      if (go && PlaceOf(go, roots, key)) found.emplace_back(key, go);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (auto& [place, go] : found) {
      if (HoldsA(go, true)) h.objects.push_back(go);
      if (!HoldsA(go, false)) continue;
      bool underCanvas = false;
      for (Transform* t = go->transform(); t && !underCanvas; t = t->parent())
        underCanvas = HoldsA(t->gameObject(), true);
      if (underCanvas) h.buttons.push_back(go);
    }
    h.version = Engine::hierarchyVersion;
    h.scenes[0] = scenes[0];
    h.scenes[1] = scenes[1];
  }
  return h;
}

const std::vector<GameObject*>& Holders() { return HoldersNow().objects; }

// An object a walk down from the roots stops at: inactive, being destroyed, or holding an
// enabled Canvas (then that canvas is the root one).
bool StopsWalk(const GameObject* go, Canvas** canvas) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return true;
  Canvas* c = go->GetComponent<Canvas>();
  if (c && c->enabled()) {
    if (canvas) *canvas = c;
    return true;
  }
  return false;
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  out.push_back(go);
  for (Transform* ch : go->transform()->children()) Collect(ch->gameObject(), out);
}

// Whether the object takes pointer input, with the Graphic that makes it take it (nullptr when
// only a Button does).
bool Takes(const GameObject* go, Graphic** graphicOut) {
  Graphic* hitGraphic = nullptr;
  bool takes = false;
  for (auto& c : go->components()) {
    if (c->IsDestroying()) continue;
    if (auto* g = FastCast<Graphic>(c.get()); g && g->enabled() && g->raycastTarget) {
      takes = true;
      if (!hitGraphic) hitGraphic = g;
    } else if (auto* b = FastCast<Button>(c.get()); b && b->enabled()) {
      takes = true;
    }
  }
  if (graphicOut) *graphicOut = hitGraphic;
  return takes;
}

// The last object of `go`'s part of the drawing order that takes pointer input at the point:
// the drawing order walked backwards (children last to first, then the object), stopping at
// the first hit.
GameObject* FrontMostIn(GameObject* go, const Vector2& p, Graphic** graphicOut) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return nullptr;
  const auto& children = go->transform()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = FrontMostIn((*it)->gameObject(), p, graphicOut)) return hit;
  if (Takes(go, graphicOut) && UI::ScreenRectOf(go).Contains(p)) return go;
  return nullptr;
}

// The front-most object that takes pointer input at the point, with the Graphic that made it
// take it (nullptr when only a Button did).
GameObject* FrontMost(const Vector2& p, Graphic** graphicOut) {
  std::vector<Canvas*> roots = UI::RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (GameObject* hit = FrontMostIn((*it)->gameObject(), p, graphicOut)) return hit;
  if (graphicOut) *graphicOut = nullptr;
  return nullptr;
}

Button* ReachedButton(GameObject* go) {
  if (!go) return nullptr;
  Button* b = go->GetComponentInParent<Button>();
  return b && b->IsInteractable() ? b : nullptr;
}

Button* OnPress(Button* b) {
  if (b) b->pressed.Raise();
  return b;
}

void OnRelease(Ref<Button>& pressed, const Vector2& p) {
  Ref<Button> held = pressed;
  pressed = nullptr;
  Button* b = held.get();
  if (!b) return;
  bool inside = UI::ButtonAt(p) == b;
  b->released.Raise();
  // A handler of the release may have destroyed it.
  if (Button* c = held.get(); c && inside) c->Click();
}

}  // namespace

// Forgets held presses, so that none from before a reset can end in a click after it.
VLM_ON_RESET({ State() = PointerState(); });

std::vector<const Component*>& ui_detail::Tracked() {
  static std::vector<const Component*> all;
  return all;
}

void ui_detail::Track(const Component* c) { Tracked().push_back(c); }

void ui_detail::Untrack(const Component* c) {
  auto& all = Tracked();
  auto it = std::find(all.rbegin(), all.rend(), c);
  if (it == all.rend()) return;
  *it = all.back();
  all.pop_back();
}

std::vector<Canvas*> UI::RootCanvases() {
  std::vector<Canvas*> out;
  for (GameObject* go : Holders()) {
    Canvas* c = nullptr;
    if (!StopsWalk(go, &c) || !c) continue;
    bool reached = true;
    for (Transform* p = go->transform()->parent(); p && reached; p = p->parent())
      reached = !StopsWalk(p->gameObject(), nullptr);
    if (reached) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

std::vector<GameObject*> UI::DrawOrder() {
  std::vector<GameObject*> out;
  for (Canvas* c : RootCanvases()) Collect(c->gameObject(), out);
  return out;
}

const std::vector<GameObject*>& UI::ButtonObjects() { return HoldersNow().buttons; }

void UI::DrawOrder(const Canvas* root, std::vector<GameObject*>& out) {
  Collect(root->gameObject(), out);
}

Graphic* UI::Raycast(const Vector2& p) {
  std::vector<GameObject*> order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (Graphic* g : (*it)->GetComponents<Graphic>())
      if (g->enabled() && g->raycastTarget && g->ScreenRect().Contains(p)) return g;
  return nullptr;
}

Rect UI::ScreenRectOf(const GameObject* go) {
  if (auto* rt = FastCast<RectTransform>(go->transform())) return rt->ResolvedRect();
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool UI::IsPointerOverUI(const Vector2& p) { return FrontMost(p, nullptr) != nullptr; }

Button* UI::ButtonAt(const Vector2& p) { return ReachedButton(FrontMost(p, nullptr)); }

bool UI::IsDrawn(const GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  std::vector<Canvas*> roots = RootCanvases();
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    const GameObject* a = t->gameObject();
    if (a->IsDestroying()) return false;
    for (const Canvas* c : roots)
      if (c->gameObject() == a) return true;
  }
  return false;
}

std::vector<Button*> UI::ButtonsAt(const std::vector<GameObject*>& order,
                                   const std::vector<Vector2>& points) {
  // The objects that take input, front first, each with its rectangle: one pass over the order
  // for all the points.
  std::vector<Button*> out;
  if (points.empty()) return out;
  std::vector<std::pair<GameObject*, Rect>> takers;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Takes(*it, nullptr)) takers.emplace_back(*it, ScreenRectOf(*it));
  out.reserve(points.size());
  for (const Vector2& p : points) {
    GameObject* hit = nullptr;
    for (auto& [go, r] : takers)
      if (r.Contains(p)) {
        hit = go;
        break;
      }
    out.push_back(ReachedButton(hit));
  }
  return out;
}

void UI::ProcessPointer() {
  PointerState& s = State();
  Vector3 m = Input::mousePosition();
  Vector2 mp(m.x, m.y);
  if (Input::GetMouseButtonDown(0)) {
    s.mousePress = OnPress(ButtonAt(mp));
    s.mouseDown = true;
  }
  if (Input::GetMouseButtonUp(0) && s.mouseDown) {
    s.mouseDown = false;
    OnRelease(s.mousePress, mp);
  }
  if (Input::simulateMouseWithTouches) return;
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: s.touchPress[t.fingerId] = OnPress(ButtonAt(t.position)); break;
      case TouchPhase::Ended: {
        auto it = s.touchPress.find(t.fingerId);
        if (it != s.touchPress.end()) {
          Ref<Button> pressed = it->second;
          s.touchPress.erase(it);
          OnRelease(pressed, t.position);
        }
        break;
      }
      case TouchPhase::Canceled: {
        auto it = s.touchPress.find(t.fingerId);
        if (it == s.touchPress.end()) break;
        Ref<Button> pressed = it->second;
        s.touchPress.erase(it);
        if (Button* b = pressed.get()) b->released.Raise();
        break;
      }
      default: break;
    }
  }
}

namespace {
[[maybe_unused]] const int kPointerHook = Engine::AddFrameHook(FramePass::UiPointer, [] {
  UI::ProcessPointer();
  Navigation::Process();
});
}  // namespace
