#pragma once
// Engine internals shared by the core files: bringing objects to life, activation changes and
// destruction. Not for game code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

class GameObject;
class Object;
class Behaviour;
class Scene;
class Transform;

namespace engine_detail {
/// The bookkeeping of the component in object slot `slot` (stable while it lives).
ComponentState& ComponentStateAt(uint32_t slot);

/// The engine's hold on a component's lifecycle bookkeeping.
struct ComponentLifecycle {
  static ComponentState& Of(Component* c) { return ComponentStateAt(c->slotIndex()); }
  static const ComponentState& Of(const Component* c) { return ComponentStateAt(c->slotIndex()); }
};

/// A new object in limbo (no lifecycle until brought to life).
GameObject* CreateInLimbo(const std::string& name, bool rectTransform);
/// Moves limbo roots into `scene` and runs Awake/OnEnable for everything active, in order.
void BringToLife(const std::vector<GameObject*>& roots, Scene* scene);
/// Recomputes activeInHierarchy below `go` and runs OnEnable/OnDisable for what changed.
void RefreshActive(GameObject* go);
/// Runs the destroy hooks of the hierarchy and frees it now.
void DestroyHierarchyNow(GameObject* go);
void DestroyComponentNow(Component* c);
/// True (and logs why) for what Destroy must leave alone: an object's own Transform. Checked
/// before the object is marked as destroying, as nothing would clear the mark.
bool RefuseDestroy(const Object* obj);
/// Destroys every root of `s` (newest first) with its hooks, now.
void DestroyRoots(Scene* s);
/// Moves a limbo root under `parent`, without hooks.
void LinkUnder(GameObject* go, Transform* parent);
/// Unlinks from scene roots or parent without hooks (used when moving objects).
void DetachFromScene(GameObject* go);
bool IsLive(const GameObject* go);  // in a running scene, not limbo
/// Sets whether OnEnable ran (and OnDisable has not) and updates the frame loops' view of it.
void SetEnabledCalled(Behaviour* b, bool on);
/// Re-reads whether `b` runs its per-frame hooks (after Start or an enable change).
void RefreshRuns(Behaviour* b);
/// Blocks for the engine's many small objects (components, scene objects, task records and
/// frames): per size, side by side in the order they were made. `GiveBlock` takes the size
/// given to `TakeBlock`.
void* TakeBlock(std::size_t size);
void GiveBlock(void* p, std::size_t size) noexcept;
}  // namespace engine_detail
