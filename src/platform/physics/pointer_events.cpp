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

// Turns the pointer's position and button state into mouse callbacks on scene objects. The hovered
// and pressed objects are remembered between frames, and PointerPass compares them with this
// frame's hit. It sends exit and enter first, then over, down, drag and finally up, so a callback
// sees the hover already updated.
struct PointerState {
  Ref<GameObject> hover;
  Ref<GameObject> pressed;
};

PointerState& pointer() {
  static PointerState p;
  return p;
}

using MouseHook = physics_detail::Hook<>;
constexpr MouseHook kEnter{"OnMouseEnter", &Behaviour::OnMouseEnter};
constexpr MouseHook kOver{"OnMouseOver", &Behaviour::OnMouseOver};
constexpr MouseHook kExit{"OnMouseExit", &Behaviour::OnMouseExit};
constexpr MouseHook kDown{"OnMouseDown", &Behaviour::OnMouseDown};
constexpr MouseHook kDrag{"OnMouseDrag", &Behaviour::OnMouseDrag};
constexpr MouseHook kUp{"OnMouseUp", &Behaviour::OnMouseUp};
constexpr MouseHook kUpAsButton{"OnMouseUpAsButton", &Behaviour::OnMouseUpAsButton};

// There is no second object to outlive here, so the alive check is constant; a null object is
// simply skipped.
void Send(GameObject* go, const MouseHook& hook) {
  if (!go) return;
  std::vector<Ref<Behaviour>> recipients;
  physics_detail::AddBehaviours(go, recipients);
  physics_detail::Deliver(
      recipients, hook.name, [&hook](Behaviour* b) { (b->*hook.call)(); }, [] { return true; });
}

}  // namespace

namespace physics_detail {

void PointerPass() {
  auto& st = pointer();
  Camera* cam = Camera::main();
  // Without a camera the pass still runs while something is hovered or pressed, so that exit and
  // up can be delivered.
  if (!cam && !st.hover && !st.pressed) return;
  // Nothing to tell and nobody to tell it to: skip the ray.
  if (!st.hover && !st.pressed && Engine::mouseListenerCount() == 0) return;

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
    // When false, no ray is cast and the hit stays null, which makes the hovered object receive
    // its exit.
    present = Input::mousePresent || Input::touchCount() > 0;
  }

  GameObject* hit = nullptr;
  if (cam && present) {
    Ray ray = cam->ScreenPointToRay(pos);
    RaycastHit h;
    // The range is the depth between the clip planes, e.g. 1000 - 0.3 = 999.7; a range of zero or
    // less falls back to unlimited.
    float far = cam->farClipPlane - cam->nearClipPlane;
    if (Physics::Raycast(ray, h, far > 0 ? far : Physics::kInfinity,
                         cam->cullingMask & Physics::DefaultRaycastLayers,
                         Physics::queriesHitTriggers))
      hit = h.collider->gameObject();
  }

  // Held as a Ref because the callbacks below may destroy the object; each later use reads it
  // again.
  Ref<GameObject> hitRef(hit);
  if (st.hover.get() != hit) {
    Ref<GameObject> old = st.hover;
    st.hover = hitRef;
    Send(old.get(), kExit);
    Send(hitRef.get(), kEnter);
  }
  Send(hitRef.get(), kOver);
  if (down && hitRef) {
    st.pressed = hitRef;
    Send(hitRef.get(), kDown);
  }
  // Goes to the pressed object even after the pointer has left it, starting on the frame after the
  // press.
  if (st.pressed && held && !down && !up) Send(st.pressed.get(), kDrag);
  if (up && st.pressed) {
    Ref<GameObject> p = st.pressed;
    // Cleared before the callbacks run. The button hook follows only if the release is over the
    // object that was pressed.
    st.pressed = nullptr;
    Send(p.get(), kUp);
    if (p && p.get() == hitRef.get()) Send(p.get(), kUpAsButton);
  }
}

// Forgets both objects without sending exit or up.
void ResetPointer() {
  pointer().hover = nullptr;
  pointer().pressed = nullptr;
}

}  // namespace physics_detail
