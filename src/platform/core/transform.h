#pragma once
// Transform: position, rotation and scale relative to the parent, and the hierarchy links.
// World values are derived from the parent chain on demand.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/matrix4x4.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

enum class Space { World, Self };

class Transform : public Component {
 public:
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { localRotation = Quaternion::Euler(e); }
  /// Scale including all parents (approximate under rotated, non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
  void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Rotation only.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  /// Rotation and scale.
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Keeps the world placement when worldPositionStays, else keeps the local values.
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or by a path "a/b/c" of names below this transform.
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* p) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  /// A number that changes whenever position(), rotation() or lossyScale() may have: this
  /// transform's local values (however they were written), its parent or anything up the chain
  /// changed since it was last asked. Code that caches what it derives from the placement keeps
  /// the number it saw; an equal number means nothing needs deriving again.
  uint64_t placementVersion() const;

  // Engine internals.
  void LinkChild(Transform* c, int index = -1);
  void UnlinkChild(Transform* c);
  void SetParentLink(Transform* p) { parent_ = p; }
  /// Copies local placement (and subclass layout) from another transform.
  virtual void CopyPlacementFrom(const Transform& o);

 private:
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // What placementVersion() last saw: the fields are public, so a change is found by comparing.
  struct Seen {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
  };
  mutable Seen seen_;
  mutable uint64_t placementVersion_ = 0;
};
