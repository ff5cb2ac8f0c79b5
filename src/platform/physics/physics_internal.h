#pragma once
// Glue between the physics module's parts (no Bullet types here).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"

class GameObject;

namespace physics_detail {

/// Adds the fixed-step and pointer frame hooks once.
void EnsureHooks();
/// The small 2D world's step (physics_2d.cpp).
void Step2D(float dt);
/// Pointer hooks for the collider under the mouse (pointer_events.cpp).
void PointerPass();
void ResetPointer();
void Reset2D();

/// True when `b` may be handed a physics or pointer callback now.
bool CanReceive(const Behaviour* b);

/// Appends the behaviours on `go` now, so ones a callback adds or destroys do not upset the loop.
void AddBehaviours(GameObject* go, std::vector<Ref<Behaviour>>& out);

/// One row of a callback table: the hook's name (for error logs) and the member to call.
template <class... Args>
struct Hook {
  const char* name;
  void (Behaviour::*call)(Args...);
};

/// Calls the hook `name` on each of `to` that may still receive it, while `alive()` holds (an
/// earlier callback may destroy the other side of a contact). Each call is guarded.
template <class Call, class Alive>
void Deliver(const std::vector<Ref<Behaviour>>& to, const char* name, const Call& call,
             const Alive& alive) {
  for (const Ref<Behaviour>& r : to) {
    Behaviour* b = r.get();
    if (!CanReceive(b) || !alive()) continue;
    Engine::Guard(b, name, [&call, b] { call(b); });
  }
}

}  // namespace physics_detail
