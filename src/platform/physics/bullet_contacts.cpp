// Contacts and triggers in the Bullet world: pairs from the step's manifolds, and the enter,
// stay and exit callbacks.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/physics/bullet_internal.h"
#include "platform/physics/physics_internal.h"

namespace bullet_detail {

namespace {

// Solid pairs count as touching within this gap, so resting contacts do not flicker.
constexpr float kContactOffset = 0.01f;

// Turns the contact manifolds left by a Bullet step into enter, stay and exit callbacks.
// ProcessContacts folds contact points into one Pair per two colliders in state().pairs, then
// sorts the pairs into new, continuing and gone. Callbacks run only after that sorting, because
// they may change the map: DeliverPair looks its pair up again for each side, and exits work on
// Pairs already moved out. DropPairsOf sends the same exits at once for a collider that leaves.
// Velocities come from preVelocity, which Physics::Simulate stores before the step, so they show
// the approach and not the solved result.
Vector3 VelocityOf(const ColliderImpl* c) { return c->body ? c->body->preVelocity : Vector3(); }

Collision MakeCollision(Collider* self, Collider* other, const Pair& p, bool sideA) {
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = col.gameObject->transform();
  // The other side's velocity as seen from self: with velA (2,0,0) and velB zero, side a gets
  // (-2,0,0) and side b gets (2,0,0).
  col.relativeVelocity = sideA ? p.velB - p.velA : p.velA - p.velB;
  col.contacts.reserve(p.contacts.size());
  for (const ContactPoint& cp : p.contacts) {
    ContactPoint c = cp;
    // Stored normals point from b towards a, so side b needs them reversed to have them point
    // towards itself.
    if (!sideA) c.normal = -c.normal;
    c.thisCollider = self;
    c.otherCollider = other;
    col.contacts.push_back(c);
  }
  return col;
}

std::vector<Ref<Behaviour>> Recipients(Collider* c) {
  std::vector<Ref<Behaviour>> out;
  physics_detail::AddBehaviours(c->gameObject(), out);
  // A collider on a child object also reports to its body's object. The comparison keeps a shared
  // object from being added twice.
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
    physics_detail::AddBehaviours(rb->gameObject(), out);
  return out;
}

enum class Phase { Enter, Stay, Exit };

// In Phase order.
constexpr physics_detail::Hook<Collider*> kTriggerHooks[] = {
    {"OnTriggerEnter", &Behaviour::OnTriggerEnter},
    {"OnTriggerStay", &Behaviour::OnTriggerStay},
    {"OnTriggerExit", &Behaviour::OnTriggerExit}};
constexpr physics_detail::Hook<const Collision&> kCollisionHooks[] = {
    {"OnCollisionEnter", &Behaviour::OnCollisionEnter},
    {"OnCollisionStay", &Behaviour::OnCollisionStay},
    {"OnCollisionExit", &Behaviour::OnCollisionExit}};

void DeliverSide(Pair& p, int side, Phase phase) {
  Collider* self = side == 0 ? p.a.get() : p.b.get();
  Collider* other = side == 0 ? p.b.get() : p.a.get();
  if (!self || !other) return;
  // Tracked per side, so stay and exit reach only a side whose enter was begun. It is set before
  // the callbacks run: if one disables a collider, DropPairsOf still finds the flag and sends the
  // matching exit.
  if (phase == Phase::Enter) p.notified[side] = true;
  if (phase != Phase::Enter && !p.notified[side]) return;
  if (phase == Phase::Exit) p.notified[side] = false;
  auto recipients = Recipients(self);
  Ref<Collider> otherRef(other);
  auto alive = [&otherRef] { return static_cast<bool>(otherRef); };
  if (p.trigger) {
    const auto& h = kTriggerHooks[static_cast<int>(phase)];
    physics_detail::Deliver(
        recipients, h.name, [&h, &otherRef](Behaviour* b) { (b->*h.call)(otherRef.get()); }, alive);
    return;
  }
  // The contacts are copied out of p here, because a callback may erase the pair from the map
  // while the delivery is still running.
  Collision col = MakeCollision(self, other, p, side == 0);
  const auto& h = kCollisionHooks[static_cast<int>(phase)];
  physics_detail::Deliver(
      recipients, h.name, [&h, &col](Behaviour* b) { (b->*h.call)(col); }, alive);
}

void DeliverPair(const PairKey& key, Phase phase) {
  auto& pairs = state().pairs;
  for (int side = 0; side < 2; ++side) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return;  // a callback took one of them away (its exits are sent)
    DeliverSide(it->second, side, phase);
  }
}

void DeliverExit(Pair& p) {
  for (int side = 0; side < 2; ++side) DeliverSide(p, side, Phase::Exit);
}

// A trigger pair needs a body on either side, kinematic or not, while a solid pair needs a body
// that is not kinematic. A kinematic body thus reports a static trigger but not a static wall.
bool WantsEvents(const ColliderImpl* a, const ColliderImpl* b, bool trigger) {
  if (a->body && a->body == b->body) return false;
  if (trigger) return a->body || b->body;
  return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

}  // namespace

void ProcessContacts() {
  auto& s = state();
  World& w = world();
  for (auto& [k, p] : s.pairs) {
    // A pair that still has this flag false after the manifold scan has separated, and it leaves
    // with an empty contact list.
    p.seen = false;
    p.contacts.clear();
  }
  int n = w.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderImpl* c0 = Resolve(o0, pt.m_index0);
      ColliderImpl* c1 = Resolve(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->registered || !c1->registered) continue;
      bool trigger = c0->collider->isTrigger || c1->collider->isTrigger;
      // Distance is negative when shapes overlap. A gap of 0.005 counts for a solid pair but not
      // for a trigger, which needs 0 or less.
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (!WantsEvents(c0, c1, trigger)) continue;
      int id0 = c0->collider->GetInstanceID(), id1 = c1->collider->GetInstanceID();
      // Bullet may report the two objects in either order. Ids 9 and 4 give the key {4, 9} both
      // ways, with the collider of id 4 as a.
      bool swap = id1 < id0;
      ColliderImpl* ca = swap ? c1 : c0;
      ColliderImpl* cb = swap ? c0 : c1;
      PairKey key{std::min(id0, id1), std::max(id0, id1)};
      // An existing pair is kept as it is, so its notified flags and step count carry over from
      // earlier steps.
      auto [it, fresh] = s.pairs.try_emplace(key);
      Pair& p = it->second;
      if (fresh) {
        p.a = ca->collider;
        p.b = cb->collider;
      }
      p.trigger = trigger;
      // Several points can belong to one pair, and the first one in a step fixes the velocities.
      if (!p.seen) {
        p.velA = VelocityOf(ca);
        p.velB = VelocityOf(cb);
      }
      p.seen = true;
      if (!trigger) {
        // Bullet's normal points from body 1 to body 0; ours from b towards a.
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        if (swap) normal = -normal;
        ContactPoint cp;
        cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.separation = pt.getDistance();
        p.contacts.push_back(cp);
      }
    }
  }
  // All three lists are complete before the first callback. A pair's step count is 0 only in the
  // step that made it, so it enters once and stays from then on.
  std::vector<PairKey> enters, stays;
  std::vector<Pair> exits;
  for (auto it = s.pairs.begin(); it != s.pairs.end();) {
    Pair& p = it->second;
    // A pair with a destroyed collider is removed here too, but DeliverSide sends nothing for it,
    // since it needs both ends.
    if (!p.seen || !p.a || !p.b) {
      exits.push_back(std::move(p));
      it = s.pairs.erase(it);
      continue;
    }
    (p.steps++ == 0 ? enters : stays).push_back(it->first);
    ++it;
  }
  for (auto& k : enters) DeliverPair(k, Phase::Enter);
  for (auto& k : stays) DeliverPair(k, Phase::Stay);
  for (auto& p : exits) DeliverExit(p);
}

void DropPairsOf(Collider* c) {
  auto& pairs = state().pairs;
  int id = c->GetInstanceID();
  // The pairs leave the map before any exit is sent, so a callback that drops further pairs cannot
  // disturb the loop above or send these exits again.
  std::vector<Pair> gone;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.a == id || it->first.b == id) {
      gone.push_back(std::move(it->second));
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : gone) DeliverExit(p);
}

}  // namespace bullet_detail

const ContactPoint& Collision::GetContact(int i) const {
  if (i < 0 || i >= contactCount())
    throw IndexError("Contact index " + std::to_string(i) + " is out of range (" +
                     std::to_string(contactCount()) + " contacts)");
  return contacts[static_cast<size_t>(i)];
}
