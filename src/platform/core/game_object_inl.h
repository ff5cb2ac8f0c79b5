/*
 * Typed component lookups and creation, resolved by FastCast on each list entry instead of by type
 * name. Searches go through GetComponent or GetComponents on one object at a time, so components
 * being destroyed are left out of their results too. The Component versions forward to the owning
 * object and are defined here because they need the complete GameObject type.
 */
#pragma once
// Template parts of GameObject and Component (included by game_object.h).
#include <deque>
#include <type_traits>

#include "platform/core/transform.h"
#include "platform/reflect/type_info.h"

namespace engine_detail {
Component* AddComponentLive(GameObject* go, std::unique_ptr<Component> c);
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  auto c = std::make_unique<T>();
  // Type info is set before the component goes live, so lookups by name can match it from the
  // start.
  c->SetTypeInfo(&TypeInfoOf<T>());
  return static_cast<T*>(engine_detail::AddComponentLive(this, std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (T* p = FastCast<T>(c.get()); p && !c->IsDestroying()) return p;
  return nullptr;
}

// The result is a separate list of non-owning pointers, so adding a component while looping over
// it does not disturb the loop.
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (T* p = FastCast<T>(c.get()); p && !c->IsDestroying()) out.push_back(p);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (Transform* ch : transform_->children()) {
    if (T* c = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

// Parents come before their children, and an inactive object drops its whole branch unless
// includeInactive is set.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (Transform* ch : transform_->children()) {
    auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    // Skips this object but keeps climbing, because an inactive child can have active ancestors
    // whose components still count.
    if (!includeInactive && !g->activeInHierarchy()) continue;
    auto mine = g->GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
  }
  return out;
}

// The component must already be attached, as gameObject_ is used unchecked here and in the
// forwards below.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
