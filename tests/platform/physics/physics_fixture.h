/*
 * Provides the scene builders and the callback recorder that the physics tests share. PhysicsTest
 * places boxes, balls and a ground slab and advances the engine by whole fixed steps. A ContactLog
 * added to an object turns the callbacks it receives into strings, which tests then count or
 * summarise.
 */
#pragma once
// Scene helpers for the physics tests: one frame of 0.02 s is exactly one fixed step.
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

/// Writes every contact and trigger callback as "Kind:OtherName", collapsing repeats to
/// "Kind:Other*".
class ContactLog : public Behaviour {
 public:
  // Raw entries in order of arrival; repeats are collapsed only in Summary.
  std::vector<std::string> events;
  // Set by enter, stay and exit alike; trigger callbacks leave it as it was.
  Collision lastCollision;
  Collision enterCollision;  ///< of the latest enter
  Collider* lastOther = nullptr;

  void OnCollisionEnter(const Collision& c) override {
    enterCollision = c;
    Record("CollisionEnter", c);
  }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(Collider* o) override { Record("TriggerEnter", o); }
  void OnTriggerStay(Collider* o) override { Record("TriggerStay", o); }
  void OnTriggerExit(Collider* o) override { Record("TriggerExit", o); }

  // Joins runs of equal neighbours: Enter, Stay, Stay with Ground gives "CollisionEnter:Ground
  // CollisionStay:Ground*". Equal entries with something else between them stay apart.
  std::string Summary() const {
    std::string out;
    for (size_t i = 0; i < events.size();) {
      size_t j = i;
      while (j < events.size() && events[j] == events[i]) ++j;
      if (!out.empty()) out += " ";
      out += events[i] + (j - i > 1 ? "*" : "");
      i = j;
    }
    return out;
  }
  // Counts exact matches in the raw entries, so e must be the full "Kind:Other" text without a
  // star.
  int Count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }

 private:
  void Record(const char* kind, const Collision& c) {
    lastCollision = c;
    Record(kind, c.collider);
  }
  // Both kinds of callback end here. A null collider is logged as "null" instead of being
  // dereferenced.
  void Record(const char* kind, Collider* other) {
    lastOther = other;
    events.push_back(std::string(kind) + ":" +
                     (other ? other->gameObject()->name : std::string("null")));
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  /// `n` frames of one fixed step each.
  void Fixed(int n = 1) { Step(n, kStep); }

  // Adds no Rigidbody; a test that wants the box to move must add one itself.
  static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  static GameObject* Ball(const std::string& name, Vector3 pos, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>();
    return go;
  }
  /// A ground slab whose top face is at y = 0.
  static GameObject* Ground(int layer = 0) {
    // The slab is 1 thick, so a centre at y = -0.5 puts its top at 0; it reaches 10 units out from
    // the origin along x and z.
    return Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, layer);
  }
};
