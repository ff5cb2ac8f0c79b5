/*
 * Walks transform hierarchies to find components and objects, set layers, copy placement and
 * destroy objects over time. BreadthFirst is the shared base: its list, parents before children,
 * drives the component searches and the layer change and, read backwards, the order of
 * destruction. IsChildOf climbs the parent links instead, and DescendantByName recurses depth
 * first. CopyAndParentTo relies on CopyState and reparents only afterwards.
 */
#include "framework/util/hierarchy_extensions.h"

#include "platform/core/log.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/transform.h"

std::vector<GameObject*> HierarchyExtensions::BreadthFirst(const GameObject* go) {
  std::vector<GameObject*> out;
  if (!go) return out;
  out.push_back(const_cast<GameObject*>(go));
  // The list is both result and queue, growing while it is read; an index stays valid when
  // push_back reallocates, where an iterator would not. A root with children A and B, and C under
  // A, gives root, A, B, C.
  for (size_t i = 0; i < out.size(); ++i)
    for (Transform* c : out[i]->transform()->children()) out.push_back(c->gameObject());
  return out;
}

Component* HierarchyExtensions::GetComponentInTemplateChildren(const GameObject* go,
                                                               const TypeInfo* type) {
  if (!type) return nullptr;
  for (GameObject* g : BreadthFirst(go))
    if (Component* c = g->GetComponent(type->name)) return c;
  return nullptr;
}

std::vector<Component*> HierarchyExtensions::GetComponentsInChildrenTiered(const GameObject* go,
                                                                           const TypeInfo* type) {
  std::vector<Component*> out;
  if (!type) return out;
  for (GameObject* g : BreadthFirst(go))
    if (Component* c = g->GetComponent(type->name)) out.push_back(c);
  return out;
}

Transform* HierarchyExtensions::DescendantByName(const Transform* p, const std::string& name) {
  if (!p) return nullptr;
  for (Transform* child : p->children()) {
    if (child->gameObject()->name == name) return child;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child.
    if (Transform* found = DescendantByName(child, name)) return found;
  }
  return nullptr;
}

void HierarchyExtensions::SetLayerOfHierarchy(GameObject* go, int layer) {
  for (GameObject* g : BreadthFirst(go)) g->layer = layer;
}

void HierarchyExtensions::SetLayerOfHierarchy(const Component* c, int layer) {
  if (c) SetLayerOfHierarchy(c->gameObject(), layer);
}

bool HierarchyExtensions::IsChildOf(const GameObject* c, const GameObject* parent) {
  if (!c || !parent) return false;
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject() == parent) return true;
  return false;
}

bool HierarchyExtensions::IsChildOf(const Component* c, const GameObject* parent) {
  return c && IsChildOf(c->gameObject(), parent);
}

bool HierarchyExtensions::IsChildOf(const Component* c, const Component* parent) {
  return c && parent && IsChildOf(c->gameObject(), parent->gameObject());
}

void HierarchyExtensions::LookRightAt(Transform* t, Vector3 direction) {
  // The turn is multiplied on the left, so it acts in world space on top of the current rotation.
  t->SetRotation(Quaternion::FromToRotation(t->right(), direction) * t->rotation());
}

void HierarchyExtensions::LookUpAt(Transform* t, Vector3 direction) {
  t->SetRotation(Quaternion::FromToRotation(t->up(), direction) * t->rotation());
}

void HierarchyExtensions::CopyState(const Component* des, const Component* sourc, bool position,
                                    bool rotation, bool scale, bool parent) {
  if (!des) {
    Log::Error("Null destination");
    return;
  }
  if (!sourc) {
    Log::Error("Null source");
    return;
  }
  Transform* d = des->transform();
  Transform* s = sourc->transform();
  if (position) d->SetPosition(s->position());
  if (rotation) d->SetRotation(s->rotation());
  if (scale) {
    // Local scale only means the same size under the same parent: borrow the source's parent
    // for the copy, then go back home keeping the world size.
    Transform* home = d->parent();
    int sibling = d->GetSiblingIndex();
    // Nothing is borrowed when the parents already match, or when the source sits directly under
    // the destination, which cannot become its own parent.
    bool borrow = s->parent() != home && s->parent() != d;
    if (borrow) d->SetParent(s->parent(), true);
    // With a source parent of scale 3, a home of scale 2 and a source local scale of 1, the world
    // size here is 3, and the return home leaves a local scale of 1.5.
    d->localScale = s->localScale;
    if (borrow) {
      d->SetParent(home, true);
      // Leaving and rejoining home can change the place among the siblings, so the index saved
      // beforehand is put back.
      if (home) d->SetSiblingIndex(sibling);
    }
  }
  // This comes last because the scale step ends by returning to the old parent and would undo it.
  if (parent) d->SetParent(s->parent(), true);
}

void HierarchyExtensions::CopyAndParentTo(const Component* child, const Component* parent,
                                          bool position, bool rotation, bool scale) {
  if (!child) {
    Log::Error("Null child");
    return;
  }
  if (!parent) {
    Log::Error("Null parent");
    return;
  }
  // The parent flag is false because the child goes under the given parent, not beside it as
  // CopyState would place it.
  CopyState(child, parent, position, rotation, scale, false);
  child->transform()->SetParent(parent->transform(), true);
}

Task HierarchyExtensions::DestroyOverTime(GameObject* go) {
  if (!go) co_return;
  go->SetActive(false);
  std::vector<Ref<GameObject>> all;
  for (GameObject* g : BreadthFirst(go)) all.emplace_back(g);
  // Reversed breadth-first order reaches children before their parents: root, A, B, C goes as C,
  // B, A, root. Objects may disappear between frames, so each entry is checked again when its turn
  // comes, and a skipped one costs no frame.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = it->get();
    if (!g || g->IsDestroying()) continue;
    Object::Destroy(g);
    co_await NextFrame();
  }
}

Task HierarchyExtensions::DestroyOverTime(Component* c) {
  if (!c) co_return;
  co_await DestroyOverTime(c->gameObject());
}
