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

void FindCanvases(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) {
    out.push_back(c);
    return;
  }
  for (Transform* ch : go->transform()->children()) FindCanvases(ch->gameObject(), out);
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  out.push_back(go);
  for (Transform* ch : go->transform()->children()) Collect(ch->gameObject(), out);
}

// The front-most object that takes pointer input at the point, with the Graphic that made it
// take it (nullptr when only a Button did).
GameObject* FrontMost(const Vector2& p, Graphic** graphicOut) {
  std::vector<GameObject*> order = UI::DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* go = *it;
    Graphic* hitGraphic = nullptr;
    bool takes = false;
    for (auto& c : go->components()) {
      if (c->IsDestroying()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) {
        takes = true;
        if (!hitGraphic) hitGraphic = g;
      } else if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled()) {
        takes = true;
      }
    }
    if (takes && UI::ScreenRectOf(go).Contains(p)) {
      if (graphicOut) *graphicOut = hitGraphic;
      return go;
    }
  }
  if (graphicOut) *graphicOut = nullptr;
  return nullptr;
}

void OnRelease(Ref<Button>& pressed, const Vector2& p) {
  Button* b = pressed.get();
  pressed = nullptr;
  if (b && UI::ButtonAt(p) == b) b->Click();
}

}  // namespace

VLM_ON_RESET({ State() = PointerState(); });

std::vector<Canvas*> UI::RootCanvases() {
  std::vector<Canvas*> out;
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* root : s->GetRootGameObjects()) FindCanvases(root, out);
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
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt->ResolvedRect();
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool UI::IsPointerOverUI(const Vector2& p) { return FrontMost(p, nullptr) != nullptr; }

Button* UI::ButtonAt(const Vector2& p) {
  GameObject* go = FrontMost(p, nullptr);
  if (!go) return nullptr;
  Button* b = go->GetComponentInParent<Button>();
  return b && b->IsInteractable() ? b : nullptr;
}

void UI::ProcessPointer() {
  PointerState& s = State();
  Vector3 m = Input::mousePosition();
  Vector2 mp(m.x, m.y);
  if (Input::GetMouseButtonDown(0)) {
    s.mousePress = ButtonAt(mp);
    s.mouseDown = true;
  }
  if (Input::GetMouseButtonUp(0) && s.mouseDown) {
    s.mouseDown = false;
    OnRelease(s.mousePress, mp);
  }
  if (Input::simulateMouseWithTouches) return;
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: s.touchPress[t.fingerId] = ButtonAt(t.position); break;
      case TouchPhase::Ended: {
        auto it = s.touchPress.find(t.fingerId);
        if (it != s.touchPress.end()) {
          Ref<Button> pressed = it->second;
          s.touchPress.erase(it);
          OnRelease(pressed, t.position);
        }
        break;
      }
      case TouchPhase::Canceled: s.touchPress.erase(t.fingerId); break;
      default: break;
    }
  }
}

namespace {
[[maybe_unused]] const int kPointerHook =
    Engine::AddFrameHook(FramePass::UiPointer, [] { UI::ProcessPointer(); });
}  // namespace
