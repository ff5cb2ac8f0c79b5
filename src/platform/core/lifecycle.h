#pragma once
// Engine internals shared by the core files: bringing objects to life, activation changes and
// destruction. Not for game code.
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Component;
class Behaviour;
class Scene;

namespace engine_detail {
/// A new object in limbo (no lifecycle until brought to life).
GameObject* CreateInLimbo(const std::string& name, bool rectTransform);
/// Moves limbo roots into `scene` and runs Awake/OnEnable for everything active, in order.
void BringToLife(const std::vector<GameObject*>& roots, Scene* scene);
/// Recomputes activeInHierarchy below `go` and runs OnEnable/OnDisable for what changed.
void RefreshActive(GameObject* go);
/// Runs the destroy hooks of the hierarchy and frees it now.
void DestroyHierarchyNow(GameObject* go);
void DestroyComponentNow(Component* c);
/// Unlinks from scene roots or parent without hooks (used when moving objects).
void DetachFromScene(GameObject* go);
bool IsLive(const GameObject* go);  // in a running scene, not limbo
}  // namespace engine_detail
