#pragma once
// A small 2D world of our own (no Bullet): bodies integrate velocity and gravity in the fixed
// step; colliders report overlaps (no collision response).
#include "platform/core/component.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/vector2.h"
#include "platform/reflect/reflect.h"

struct Physics2D {
  static inline Vector2 gravity{0, -9.81f};
};

VLM_ENUM(ForceMode2D, Force = 0, Impulse = 1);

class Rigidbody2D : public Component {
 public:
  Vector2 velocity;
  float angularVelocity = 0;  ///< degrees per second about z
  float gravityScale = 1;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool freezeRotation = false;

  ~Rigidbody2D() override;

  Vector2 position() const;
  void SetPosition(Vector2 p);
  /// Degrees about z.
  float rotation() const;
  void SetRotation(float degrees);
  /// Moves there at the next step.
  void MovePosition(Vector2 p);
  void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);

  void Awake() override;
  void OnDestroy() override;

  // Physics internals.
  Vector2 pendingForce;
  bool hasMove = false;
  Vector2 movePosition;
};

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  Vector2 offset;

  ~Collider2D() override;
  Rigidbody2D* attachedRigidbody() const;
  /// World box around the shape (z flat).
  virtual Bounds bounds() const = 0;
  virtual bool OverlapPoint(Vector2 p) const = 0;
  bool IsTouching(const Collider2D* other) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Vector2 WorldCenter() const;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  Bounds bounds() const override;
  bool OverlapPoint(Vector2 p) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Bounds bounds() const override;
  bool OverlapPoint(Vector2 p) const override;
  float worldRadius() const;
};

/// Valid only during the callback it is passed to.
struct Collision2D {
  Collider2D* collider = nullptr;       ///< the other collider
  Collider2D* otherCollider = nullptr;  ///< ours
  Rigidbody2D* rigidbody = nullptr;     ///< the other collider's body
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vector2 relativeVelocity;  ///< other's velocity minus ours
};
