#include "platform/ui/ui.h"

#include <algorithm>
#include <map>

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
};

void FindHolders(GameObject* go, std::vector<GameObject*>& out) {
  for (auto& c : go->components())
    if (FastCast<Canvas>(c.get())) {
      out.push_back(go);
      break;
    }
  for (Transform* ch : go->transform()->children()) FindHolders(ch->gameObject(), out);
}

const std::vector<GameObject*>& Holders() {
  static CanvasHolders h;
  const Scene* scenes[2] = {SceneManager::GetActiveScene(), SceneManager::PersistentScene()};
  if (h.version != Engine::hierarchyVersion || h.scenes[0] != scenes[0] ||
      h.scenes[1] != scenes[1]) {
    h.objects.clear();
    for (const Scene* s : scenes)
      for (GameObject* root : s->GetRootGameObjects()) FindHolders(root, h.objects);
    h.version = Engine::hierarchyVersion;
    h.scenes[0] = scenes[0];
    h.scenes[1] = scenes[1];
  }
  return h.objects;
}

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

VLM_ON_RESET({ State() = PointerState(); });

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
