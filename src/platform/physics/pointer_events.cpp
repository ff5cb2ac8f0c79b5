// OnMouse* hooks: each frame a ray from the main camera through the pointer (the mouse, or the
// first touch when touches do not drive the mouse) picks the collider under it.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/render/camera.h"

namespace {

struct PointerState {
  Ref<GameObject> hover;
  Ref<GameObject> pressed;
};

PointerState& pointer() {
  static PointerState p;
  return p;
}

enum class MouseHook { Enter, Over, Exit, Down, Drag, Up, UpAsButton };

void Send(GameObject* go, MouseHook hook) {
  if (!go) return;
  std::vector<Ref<Behaviour>> recipients;
  for (auto& c : go->components())
    if (c->IsBehaviour() && !c->IsDestroying())
      recipients.emplace_back(static_cast<Behaviour*>(c.get()));
  for (auto& r : recipients) {
    Behaviour* b = r.get();
    if (!physics_detail::CanReceive(b)) continue;
    switch (hook) {
      case MouseHook::Enter: Engine::Guard(b, "OnMouseEnter", [b] { b->OnMouseEnter(); }); break;
      case MouseHook::Over: Engine::Guard(b, "OnMouseOver", [b] { b->OnMouseOver(); }); break;
      case MouseHook::Exit: Engine::Guard(b, "OnMouseExit", [b] { b->OnMouseExit(); }); break;
      case MouseHook::Down: Engine::Guard(b, "OnMouseDown", [b] { b->OnMouseDown(); }); break;
      case MouseHook::Drag: Engine::Guard(b, "OnMouseDrag", [b] { b->OnMouseDrag(); }); break;
      case MouseHook::Up: Engine::Guard(b, "OnMouseUp", [b] { b->OnMouseUp(); }); break;
      case MouseHook::UpAsButton:
        Engine::Guard(b, "OnMouseUpAsButton", [b] { b->OnMouseUpAsButton(); });
        break;
    }
  }
}

}  // namespace

namespace physics_detail {

void PointerPass() {
  auto& st = pointer();
  Camera* cam = Camera::main();
  if (!cam && !st.hover && !st.pressed) return;

  Vector3 pos;
  bool down = false, held = false, up = false, present = true;
  if (!Input::simulateMouseWithTouches && Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    pos = Vector3(t.position.x, t.position.y, 0);
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !up;
  } else {
    pos = Input::mousePosition();
    down = Input::GetMouseButtonDown(0);
    held = Input::GetMouseButton(0);
    up = Input::GetMouseButtonUp(0);
    present = Input::mousePresent || Input::touchCount() > 0;
  }

  GameObject* hit = nullptr;
  if (cam && present) {
    Ray ray = cam->ScreenPointToRay(pos);
    RaycastHit h;
    float far = cam->farClipPlane - cam->nearClipPlane;
    if (Physics::Raycast(ray, h, far > 0 ? far : Physics::kInfinity,
                         cam->cullingMask & Physics::DefaultRaycastLayers,
                         Physics::queriesHitTriggers))
      hit = h.collider->gameObject();
  }

  Ref<GameObject> hitRef(hit);
  if (st.hover.get() != hit) {
    Ref<GameObject> old = st.hover;
    st.hover = hitRef;
    Send(old.get(), MouseHook::Exit);
    Send(hitRef.get(), MouseHook::Enter);
  }
  Send(hitRef.get(), MouseHook::Over);
  if (down && hitRef) {
    st.pressed = hitRef;
    Send(hitRef.get(), MouseHook::Down);
  }
  if (st.pressed && held && !down && !up) Send(st.pressed.get(), MouseHook::Drag);
  if (up && st.pressed) {
    Ref<GameObject> p = st.pressed;
    st.pressed = nullptr;
    Send(p.get(), MouseHook::Up);
    if (p && p.get() == hitRef.get()) Send(p.get(), MouseHook::UpAsButton);
  }
}

void ResetPointer() {
  pointer().hover = nullptr;
  pointer().pressed = nullptr;
}

}  // namespace physics_detail
