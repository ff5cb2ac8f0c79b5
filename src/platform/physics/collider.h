#pragma once
// Colliders: shapes in the physics world. A collider belongs to the nearest Rigidbody on its
// object or an ancestor; without one it is static and follows its transform. Sizes scale with
// the transform's lossy scale.
#include "platform/core/component.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/ray.h"
#include "platform/core/math/vector3.h"

class Rigidbody;
struct ColliderImpl;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Behaviour {
 public:
  /// Reports overlaps (OnTrigger*) and does not block.
  bool isTrigger = false;

  ~Collider() override;

  Rigidbody* attachedRigidbody() const;
  /// World axis-aligned box around the shape.
  Bounds bounds() const;
  /// Casts against this collider alone (whatever its layer).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  virtual ColliderShape shapeType() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Physics internals.
  ColliderImpl* impl_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  ColliderShape shapeType() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  ColliderShape shapeType() const override { return ColliderShape::Sphere; }
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;   ///< end to end, caps included
  int direction = 1;  ///< axis: 0 x, 1 y, 2 z
  ColliderShape shapeType() const override { return ColliderShape::Capsule; }
};
