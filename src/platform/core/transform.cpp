/*
 * Stores each placement as local position, rotation and scale, and works out world values on
 * demand by walking up the parent chain, so nothing has to be refreshed when an ancestor moves.
 * World setters convert their value into the parent's space and write the local fields. The rest
 * edits the tree: a parented transform is listed in its parent's children_, one without a parent
 * in its scene's roots, and SetParent moves it between the two.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"

namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// An axis with zero scale cannot be undone, so it gives 0 instead of infinity or NaN: (4, 6, 8) by
// (2, 0, 4) gives (2, 0, 2).
Vector3 SafeDiv(const Vector3& a, const Vector3& b) {
  return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

namespace {
// One counter serves all transforms, so a transform that moves to another parent cannot meet an
// old version number again by chance.
uint64_t lastPlacementVersion = 0;

// Bit for bit, so a NaN written twice counts as unchanged and -0 as a change from 0.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Finds changes by comparison: each call checks the local fields and the parent against the values
// seen when the version was last raised. The parent's version is compared too, so moving an
// ancestor gives a descendant a new number the next time it is asked. Version 0 means never asked,
// so the first call always takes a number.
uint64_t Transform::placementVersion() const {
  uint64_t up = parent_ ? parent_->placementVersion() : 0;
  if (placementVersion_ == 0 || parent_ != seen_.parent || up != seen_.parentVersion ||
      !SameBits(localPosition, seen_.position) || !SameBits(localRotation, seen_.rotation) ||
      !SameBits(localScale, seen_.scale)) {
    seen_ = Seen{localPosition, localRotation, localScale, parent_, up};
    placementVersion_ = ++lastPlacementVersion;
  }
  return placementVersion_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
}

// Multiplies scales axis by axis and ignores rotation, so below a rotated parent with uneven scale
// the result only approximates the real world scale.
Vector3 Transform::lossyScale() const {
  return parent_ ? Mul(parent_->lossyScale(), localScale) : localScale;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scale, then rotation, then position, then the same in each ancestor; InverseTransformPoint
// relies on this order.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 v = localRotation * Mul(localScale, p) + localPosition;
  return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint from the root down, taking off position, rotation and scale in turn. For
// an unrotated root at (1, 0, 0) with scale 2 on each axis, the world point (5, 0, 0) gives (2, 0,
// 0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 v = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDiv(Quaternion::Inverse(localRotation) * (v - localPosition), localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}

// Leaves out the positions, so the result depends on rotation and scale alone and a zero vector
// stays zero.
Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 r = localRotation * Mul(localScale, v);
  return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 r = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDiv(Quaternion::Inverse(localRotation) * r, localScale);
}

void Transform::Translate(const Vector3& d, Space space) {
  if (space == Space::World)
    SetPosition(position() + d);
  else
    SetPosition(position() + TransformDirection(d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes; the world case multiplies the
  // world rotation on the left and converts back through SetRotation.
  if (space == Space::Self)
    localRotation = localRotation * q;
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self)
    localRotation = localRotation * Quaternion::AngleAxis(angle, axis);
  else
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // The offset from the pivot and the object itself turn by the same rotation, so the distance to
  // the pivot stays and the same side keeps facing it.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 f = worldPosition - position();
  // Within about a millionth of a unit there is no usable direction, so the rotation is left
  // alone.
  if (f.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(f, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount())
    throw IndexError("Transform child out of bounds: " + std::to_string(i) + " of " +
                     std::to_string(childCount()));
  return children_[i];
}

// Takes one path part per level and looks at direct children only. The first child with a matching
// name wins and there is no going back: for "A/B" with two children named A, only the first is
// searched for B.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string::npos) return const_cast<Transform*>(next);
    cur = next;
    start = slash + 1;
  }
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else {
    for (GameObject* g : gameObject()->scene()->GetRootGameObjects())
      roots.push_back(g->transform());
    list = &roots;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int i) {
  if (parent_) {
    ++Engine::hierarchyVersion;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The clamp follows the erase, so the size no longer counts this transform: among 3 children,
    // index 5 becomes 2, the last place.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
  } else if (Scene* s = gameObject()->scene()) {
    s->RemoveRoot(gameObject());
    s->AddRoot(gameObject(), i);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  // SetParent changes the links of each child while the loop runs, so it goes over a copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::LinkChild(Transform* c, int index) {
  ++Engine::hierarchyVersion;
  if (index < 0 || index > childCount())
    children_.push_back(c);
  else
    children_.insert(children_.begin() + index, c);
}

void Transform::UnlinkChild(Transform* c) {
  ++Engine::hierarchyVersion;
  auto it = std::find(children_.begin(), children_.end(), c);
  if (it != children_.end()) children_.erase(it);
}

void Transform::CopyPlacementFrom(const Transform& o) {
  localPosition = o.localPosition;
  localRotation = o.localRotation;
  localScale = o.localScale;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // IsChildOf counts the transform itself, so parenting to itself throws too. The test precedes
  // any change, so a refused call leaves the tree as it was.
  if (p && p->IsChildOf(this))
    throw InvalidOperationError("Cannot parent a transform under its own child");
  // World values are derived through parent_, so they must be read before it changes.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject* go = gameObject();
  engine_detail::DetachFromScene(go);
  parent_ = p;
  if (p) {
    p->LinkChild(this);
    go->SetScene(p->gameObject()->scene());
    // Children share the parent's scene.
    std::vector<Transform*> stack(children_.begin(), children_.end());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->SetScene(go->scene());
      stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
  } else {
    // A root stays in the scene it was part of.
    Scene* s = go->scene() ? go->scene() : SceneManager::GetActiveScene();
    go->SetScene(s);
    s->AddRoot(go);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // The scale is restored by division: a world scale of 6 under a parent of 2 gives a local 3.
    // An axis on which the parent's scale is 0 ends up 0.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    localScale = SafeDiv(ws, ps);
  }
  // Comes last, so whatever the refresh sets off sees the new parent, scene and placement.
  if (!go->inLimbo_) engine_detail::RefreshActive(go);
}
