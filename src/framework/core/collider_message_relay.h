/*
 * Turns physics callbacks into events that other objects can subscribe to. Each override hands its
 * own event and argument to CallIfNotNull, whose overload is chosen by the argument type, and that
 * raises the event during the callback itself.
 */
#pragma once
// ColliderMessageRelay: the contact and trigger callbacks of its scene object as events, for
// components that watch another object's collider.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/physics/collision.h"

class Collider;

class ColliderMessageRelay : public Behaviour {
 public:
  using CollisionRelay = std::function<void(ColliderMessageRelay*, const Collision&)>;
  using ColliderRelay = std::function<void(ColliderMessageRelay*, Collider*)>;
  using CollisionEvent = Event<ColliderMessageRelay*, const Collision&>;
  using ColliderEvent = Event<ColliderMessageRelay*, Collider*>;

  CollisionEvent onCollisionEnter;
  CollisionEvent onCollisionStay;
  CollisionEvent onCollisionExit;
  ColliderEvent onTriggerEnter;
  ColliderEvent onTriggerStay;
  ColliderEvent onTriggerExit;

  // Passes this along, so one handler subscribed to several relays can tell which one was hit. The
  // Collision is the callback's own argument, handed on by reference; a handler that needs it
  // later should keep a copy.
  void CallIfNotNull(const CollisionEvent& relay, const Collision& collision) {
    if (!relay.empty()) relay.Raise(this, collision);
  }
  void CallIfNotNull(const ColliderEvent& relay, Collider* collider) {
    if (!relay.empty()) relay.Raise(this, collider);
  }

  void OnCollisionEnter(const Collision& c) override { CallIfNotNull(onCollisionEnter, c); }
  void OnCollisionStay(const Collision& c) override { CallIfNotNull(onCollisionStay, c); }
  void OnCollisionExit(const Collision& c) override { CallIfNotNull(onCollisionExit, c); }
  void OnTriggerEnter(Collider* other) override { CallIfNotNull(onTriggerEnter, other); }
  void OnTriggerStay(Collider* other) override { CallIfNotNull(onTriggerStay, other); }
  void OnTriggerExit(Collider* other) override { CallIfNotNull(onTriggerExit, other); }
};
