#pragma once
// What a contact callback is told about the other side of a touching pair.
#include <vector>

#include "platform/core/math/vector3.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  ///< points from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  ///< negative while penetrating
};

/// Valid only during the callback it is passed to.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or nullptr
  GameObject* gameObject = nullptr;  ///< the other body's object, else the other collider's
  Transform* transform = nullptr;    ///< of gameObject
  Vector3 relativeVelocity;          ///< other's velocity minus ours, before the step
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const;
};
