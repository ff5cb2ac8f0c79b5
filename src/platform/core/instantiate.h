#pragma once
// Copies of templates and scene objects: a deep copy of the hierarchy with every registered
// field of every component; references that point inside the copied hierarchy are remapped to
// the copy. The copy comes to life (Awake/OnEnable) after everything is copied.
#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

/// Copy under `parent` (or at the root of the active scene). With instantiateInWorldSpace the
/// world placement of the original is kept, else its local values apply under the new parent.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool instantiateInWorldSpace = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

/// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr,
               bool instantiateInWorldSpace = false) {
  static_assert(std::is_base_of_v<Component, T>, "copy a scene object or one of its components");
  if (!original) return nullptr;
  const GameObject* go = original->gameObject();
  GameObject* copy = Instantiate(go, parent, instantiateInWorldSpace);
  int idx = go->GetComponentIndex(original);
  return idx >= 0 && copy && idx < static_cast<int>(copy->components().size())
             ? dynamic_cast<T*>(copy->components()[idx].get())
             : nullptr;
}

namespace engine_detail {
/// Deep copy into limbo; the caller brings it to life.
GameObject* CopyHierarchy(const GameObject* original);
}  // namespace engine_detail
