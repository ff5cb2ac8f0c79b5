/*
 * Clones object hierarchies in two passes. CopyNode first builds the whole tree in limbo and
 * records which copy stands for which original; CopyHierarchy then assigns the registered fields
 * and redirects references through that map. Only after the clone is linked and placed does
 * InstantiateWith bring it to life, so its hooks see finished data. The registrations at the end
 * supply the type data for the base component types.
 */
#include "platform/core/instantiate.h"

#include <unordered_map>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"

namespace {

using Remap = std::unordered_map<const Object*, Object*>;

// Rewrites references inside one copied field, descending into records and array elements. A
// target outside the copied hierarchy is not in the map, so the clone goes on sharing it with the
// original.
void FixRefs(const TypeDesc* d, void* value, const Remap& remap) {
  switch (d->kind) {
    case FieldKind::Ref: {
      Object* o = d->refGet(value);
      if (!o) return;
      auto it = remap.find(o);
      if (it != remap.end()) d->refSet(value, it->second);
      return;
    }
    case FieldKind::Record:
      for (const FieldInfo* f : d->record->AllFields()) FixRefs(f->type, f->address(value), remap);
      return;
    case FieldKind::Array: {
      size_t n = d->arraySize(value);
      for (size_t i = 0; i < n; ++i) FixRefs(d->element, d->arrayAt(value, i), remap);
      return;
    }
    default: return;
  }
}

// Looks only at the type, not the data, so a long array of plain numbers is ruled out without
// visiting its elements.
bool HoldsRefs(const TypeDesc* d) {
  switch (d->kind) {
    case FieldKind::Ref: return true;
    case FieldKind::Array: return HoldsRefs(d->element);
    case FieldKind::Record:
      for (const FieldInfo* f : d->record->AllFields())
        if (HoldsRefs(f->type)) return true;
      return false;
    default: return false;
  }
}

struct Pair {
  const Component* src;
  Component* dst;
};

GameObject* CopyNode(const GameObject* src, Transform* parent, Remap& remap,
                     std::vector<Pair>& pairs) {
  bool rect =
      src->transform()->GetTypeInfo() && src->transform()->GetTypeInfo()->name == "RectTransform";
  GameObject* dst = engine_detail::CreateInLimbo(src->name, rect);
  dst->tag = src->tag;
  dst->layer = src->layer;
  // Set silently, as no hooks may run while the tree is half built.
  dst->SetActiveSilently(src->activeSelf());
  remap[src] = dst;
  dst->transform()->CopyPlacementFrom(*src->transform());
  remap[src->transform()] = dst->transform();
  pairs.push_back({src->transform(), dst->transform()});
  for (auto& c : src->components()) {
    // CreateInLimbo has already made the transform, so copying it here would add a second one.
    if (c.get() == src->transform()) continue;
    const TypeInfo* t = c->GetTypeInfo();
    if (!t || !t->createObject) {
      Log::Error(src->name + ": component " + (t ? t->name : std::string("?")) +
                 " cannot be copied");
      continue;
    }
    std::unique_ptr<Component> copy(static_cast<Component*>(t->createObject()));
    copy->SetTypeInfo(t);
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
      static_cast<Behaviour*>(copy.get())->SetEnabledSilently(b->enabled());
    Component* raw = dst->AttachComponent(std::move(copy));
    remap[c.get()] = raw;
    pairs.push_back({c.get(), raw});
  }
  // Linked before the children are copied; the root gets no parent here and is linked by the
  // caller.
  if (parent) engine_detail::LinkUnder(dst, parent);
  for (Transform* ch : src->transform()->children())
    CopyNode(ch->gameObject(), dst->transform(), remap, pairs);
  return dst;
}

}  // namespace

namespace engine_detail {
GameObject* CopyHierarchy(const GameObject* original) {
  Remap remap;
  std::vector<Pair> pairs;
  GameObject* root = CopyNode(original, nullptr, remap, pairs);
  // Runs after the whole tree exists, because a field may point to an object that comes later in
  // the walk.
  for (auto& [src, dst] : pairs) {
    const TypeInfo* t = src->GetTypeInfo();
    // Field addresses are only valid on an object of the same type.
    if (!t || dst->GetTypeInfo() != t) continue;
    for (const FieldInfo* f : t->AllFields()) {
      if (!f->type->assign) continue;
      void* s = f->address(const_cast<Component*>(src));
      void* d = f->address(dst);
      // After this the copy still holds the original's references, so the fix must follow: a field
      // pointing at the original root ends up pointing at the copied root.
      f->type->assign(d, s);
      if (HoldsRefs(f->type)) FixRefs(f->type, d, remap);
    }
  }
  return root;
}
}  // namespace engine_detail

namespace {
// Copies `original` as a clone under `parent` (or a root of the active scene), lets `place`
// set the copy's placement, then brings the copy to life.
template <class Place>
GameObject* InstantiateWith(const GameObject* original, Transform* parent, Place place) {
  if (!original) throw NullReferenceError("The object you want to instantiate is null.");
  // The copy is complete before it is linked, so cloning an object under itself does not make the
  // walk meet its own output.
  GameObject* copy = engine_detail::CopyHierarchy(original);
  // Only the root is renamed: Bullet gives Bullet(Clone), and its children keep their names.
  copy->name = original->name + "(Clone)";
  if (parent) engine_detail::LinkUnder(copy, parent);
  // Placement follows linking so that world values are converted against the new parent.
  place(copy->transform());
  engine_detail::BringToLife(
      {copy}, parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene());
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool instantiateInWorldSpace) {
  return InstantiateWith(original, parent, [&](Transform* t) {
    // Otherwise the copied local values stay. With an original at world x = 6 and local x = 1, and
    // an unrotated, unscaled parent at x = 10, the clone lands at 11 without the flag and at 6
    // with it.
    if (!parent || !instantiateInWorldSpace) return;
    t->SetPosition(original->transform()->position());
    t->SetRotation(original->transform()->rotation());
  });
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return InstantiateWith(original, parent, [&](Transform* t) {
    t->SetPosition(position);
    t->SetRotation(rotation);
  });
}

// The second argument names the base type, which is how a lookup for Behaviour can match types
// derived from it.
VLM_REGISTER(Component, void);
VLM_REGISTER(Behaviour, Component);
VLM_REGISTER(Transform, Component)
    .Field("localPosition", &Transform::localPosition)
    .Field("localRotation", &Transform::localRotation)
    .Field("localScale", &Transform::localScale);
