#pragma once
// Glue between the physics module's parts (no Bullet types here).
class Behaviour;
class Component;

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

}  // namespace physics_detail
