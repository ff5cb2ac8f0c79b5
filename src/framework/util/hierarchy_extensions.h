#pragma once
// Searches through the scene hierarchy ("hierarchy" includes the object itself), layers, turning
// a transform onto a direction, copying placement, and removing a hierarchy over several frames.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

class Transform;

struct HierarchyExtensions {
  /// Throws NullReferenceError for a null c.
  template <class T>
  static T* GetOrAddComponent(const Component* c) {
    if (!c) throw NullReferenceError("GetOrAddComponent on a null component");
    return c->gameObject()->GetOrAddComponent<T>();
  }
  /// The first T on go, else on its parent, grandparent and so on.
  template <class T>
  static T* GetComponentInParents(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  static T* GetComponentInParents(const Component* child) {
    return child ? GetComponentInParents<T>(child->gameObject()) : nullptr;
  }
  /// One T per object along the parent chain, nearest first.
  template <class T>
  static std::vector<T*> GetComponentsInParents(const GameObject* child) {
    std::vector<T*> out;
    for (const Transform* t = child ? child->transform() : nullptr; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInParents(const Component* child) {
    return child ? GetComponentsInParents<T>(child->gameObject()) : std::vector<T*>{};
  }
  /// Breadth first over the hierarchy, inactive objects included.
  static Component* GetComponentInTemplateChildren(const GameObject* go, const TypeInfo* type);
  template <class T>
  static T* GetComponentInTemplateChildren(const GameObject* go) {
    for (GameObject* g : BreadthFirst(go))
      if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  static T* GetComponentInTemplateChildren(const Component* c) {
    return c ? GetComponentInTemplateChildren<T>(c->gameObject()) : nullptr;
  }
  /// One component per object, level by level, inactive objects included.
  static std::vector<Component*> GetComponentsInChildrenTiered(const GameObject* go,
                                                               const TypeInfo* type);
  template <class T>
  static std::vector<T*> GetComponentsInChildrenTiered(const GameObject* go) {
    std::vector<T*> out;
    for (GameObject* g : BreadthFirst(go))
      if (T* c = g->GetComponent<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInChildrenTiered(const Component* c) {
    return c ? GetComponentsInChildrenTiered<T>(c->gameObject()) : std::vector<T*>{};
  }
  template <class T>
  static std::vector<T*> ChildrenOfType(const Transform* t) {
    return t ? GetComponentsInChildrenTiered<T>(t->gameObject()) : std::vector<T*>{};
  }
  /// Every object of the hierarchy, level by level (go first).
  static std::vector<GameObject*> BreadthFirst(const GameObject* go);
  /// The first descendant (never p) named `name`, depth first.
  static Transform* DescendantByName(const Transform* p, const std::string& name);
  static void SetLayerOfHierarchy(GameObject* go, int layer);
  static void SetLayerOfHierarchy(const Component* c, int layer);
  /// An object counts as its own child.
  static bool IsChildOf(const GameObject* c, const GameObject* parent);
  static bool IsChildOf(const Component* c, const GameObject* parent);
  static bool IsChildOf(const Component* c, const Component* parent);
  /// Turns t by the shortest rotation taking its right (up) axis onto direction.
  static void LookRightAt(Transform* t, Vector3 direction);
  static void LookUpAt(Transform* t, Vector3 direction);
  /// Copies world position, world rotation and the size as seen from the source's parent, then
  /// optionally the parent. Logs "Null destination" / "Null source" and changes nothing.
  static void CopyState(const Component* des, const Component* sourc, bool position = true,
                        bool rotation = true, bool scale = true, bool parent = false);
  /// CopyState, then parent becomes child's parent. Logs "Null child" / "Null parent".
  static void CopyAndParentTo(const Component* child, const Component* parent, bool position = true,
                              bool rotation = true, bool scale = false);
  /// A task: deactivates go, then destroys its hierarchy deepest and latest first, one object
  /// per frame, the root last. Start it on an object outside go's hierarchy (or floating):
  /// deactivating go stops the tasks of its own components.
  static Task DestroyOverTime(GameObject* go);
  static Task DestroyOverTime(Component* c);
};
