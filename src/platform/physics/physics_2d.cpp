// The 2D world: velocity and gravity integration and overlap callbacks, on our own code.
// Boxes are treated as axis aligned (rotation ignored), which is all the 2D scenes use.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflect/reflect.h"

namespace {

// Moves 2D bodies and reports which colliders began or stopped overlapping; overlaps are only
// reported, nothing here pushes shapes apart. Bodies join a shared list in Awake and colliders in
// OnEnable, and Step2D works from those lists. Each step first integrates the bodies, then tests
// collider pairs at their new positions and compares the result with the pairs kept from the
// previous step. New pairs get enter callbacks and vanished ones exit callbacks, sent to both
// sides, with the stored pairs replaced before the first callback runs.
struct Pair2D {
  Ref<Collider2D> a, b;
  bool trigger = false;
};

// The lists hold raw pointers, so a component must leave them before its memory goes. The pairs
// are those overlapping at the last step, keyed by the two instance ids with the smaller first.
struct State2D {
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::map<std::pair<int, int>, Pair2D> pairs;
};

State2D& state2d() {
  static State2D s;
  return s;
}

template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

Vector2 Abs2(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// Touching counts as overlapping in all three cases. Two circles of radius 0.5 with centres 1
// apart give 1 <= 1, which is true.
bool Overlap(const Collider2D* a, const Collider2D* b) {
  auto* ca = dynamic_cast<const CircleCollider2D*>(a);
  auto* cb = dynamic_cast<const CircleCollider2D*>(b);
  Bounds ba = a->bounds(), bb = b->bounds();
  if (ca && cb) {
    Vector2 d = Vector2(ba.center) - Vector2(bb.center);
    float r = ca->worldRadius() + cb->worldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
  }
  if (ca || cb) {
    const CircleCollider2D* c = ca ? ca : cb;
    const Bounds& box = ca ? bb : ba;
    Vector2 center = ca ? Vector2(ba.center) : Vector2(bb.center);
    Vector2 mn = box.min(), mx = box.max();
    // Clamping the centre to the box gives the box point nearest the circle. For a box from -0.5
    // to 0.5 and a circle at (1, 0) with radius 0.5, q is (0.5, 0) and 0.25 <= 0.25 overlaps. A
    // centre inside the box gives distance 0.
    Vector2 q{std::clamp(center.x, mn.x, mx.x), std::clamp(center.y, mn.y, mx.y)};
    Vector2 d = center - q;
    float r = c->worldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
  }
  Vector2 amn = ba.min(), amx = ba.max(), bmn = bb.min(), bmx = bb.max();
  return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y;
}

Vector2 VelocityOf(const Collider2D* c) {
  Rigidbody2D* rb = c->attachedRigidbody();
  return rb ? rb->velocity : Vector2();
}

// Enter, then exit.
constexpr physics_detail::Hook<Collider2D*> kTriggerHooks2D[] = {
    {"OnTriggerEnter2D", &Behaviour::OnTriggerEnter2D},
    {"OnTriggerExit2D", &Behaviour::OnTriggerExit2D}};
constexpr physics_detail::Hook<const Collision2D&> kCollisionHooks2D[] = {
    {"OnCollisionEnter2D", &Behaviour::OnCollisionEnter2D},
    {"OnCollisionExit2D", &Behaviour::OnCollisionExit2D}};

// Tells the behaviours on self's object about other; the callback table is picked by the pair's
// trigger flag.
void Send(Collider2D* self, Collider2D* other, bool trigger, bool enter) {
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attachedRigidbody();
  col.otherRigidbody = self->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = col.gameObject->transform();
  col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  std::vector<Ref<Behaviour>> recipients;
  physics_detail::AddBehaviours(self->gameObject(), recipients);
  Ref<Collider2D> otherRef(other);
  // Checked before each call, because both the collision data and the trigger argument point at
  // the other collider, which an earlier recipient may have destroyed.
  auto alive = [&otherRef] { return static_cast<bool>(otherRef); };
  int phase = enter ? 0 : 1;
  if (trigger) {
    const auto& h = kTriggerHooks2D[phase];
    physics_detail::Deliver(
        recipients, h.name, [&h, other](Behaviour* b) { (b->*h.call)(other); }, alive);
  } else {
    const auto& h = kCollisionHooks2D[phase];
    physics_detail::Deliver(
        recipients, h.name, [&h, &col](Behaviour* b) { (b->*h.call)(col); }, alive);
  }
}

void SendBoth(Pair2D& p, bool enter) {
  Collider2D* a = p.a.get();
  Collider2D* b = p.b.get();
  if (a && b) Send(a, b, p.trigger, enter);
  // Both refs are read again, since callbacks of the first Send may have destroyed either
  // collider.
  a = p.a.get();
  b = p.b.get();
  if (a && b) Send(b, a, p.trigger, enter);
}

}  // namespace

namespace physics_detail {

void Step2D(float dt) {
  auto& s = state2d();
  if (s.bodies.empty() && s.colliders.empty()) return;
  // Walks a copy, so a change to the registered list cannot invalidate the loop.
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(s.bodies)) {
    // A skipped body keeps its pending force and move request until it is stepped again.
    if (!rb->gameObject()->activeInHierarchy() || rb->IsDestroying()) continue;
    Transform* t = rb->transform();
    // A requested move is a direct jump that keeps z; the velocity step below is still added on
    // top of it.
    if (rb->hasMove) {
      rb->hasMove = false;
      Vector3 p = t->position();
      t->SetPosition(Vector3(rb->movePosition.x, rb->movePosition.y, p.z));
    }
    if (!rb->isKinematic) {
      // The floor keeps a zero or negative mass from dividing by zero or reversing the force.
      float m = std::max(rb->mass, 1e-7f);
      rb->velocity += (Physics2D::gravity * rb->gravityScale + rb->pendingForce / m) * dt;
      // Dividing by 1 + drag * dt shrinks the velocity without ever flipping its sign, however
      // large the drag. Drag 1 at dt 0.02 keeps about 0.98 of it.
      if (rb->drag > 0) rb->velocity = rb->velocity * (1.0f / (1.0f + rb->drag * dt));
      if (rb->angularDrag > 0) rb->angularVelocity *= 1.0f / (1.0f + rb->angularDrag * dt);
    }
    // Forces last for one step; kinematic bodies drop theirs as well.
    rb->pendingForce = Vector2();
    Vector3 p = t->position();
    // Uses the velocity just updated, so this step's gravity already moves the body. Kinematic
    // bodies also travel by their velocity.
    t->SetPosition(Vector3(p.x + rb->velocity.x * dt, p.y + rb->velocity.y * dt, p.z));
    if (!rb->freezeRotation && rb->angularVelocity != 0)
      rb->SetRotation(rb->rotation() + rb->angularVelocity * dt);
  }
  // Overlaps: pairs with a body on at least one side.
  std::map<std::pair<int, int>, Pair2D> now;
  auto& cs = s.colliders;
  for (size_t i = 0; i < cs.size(); ++i)
    for (size_t j = i + 1; j < cs.size(); ++j) {
      Collider2D* a = cs[i];
      Collider2D* b = cs[j];
      Rigidbody2D* ra = a->attachedRigidbody();
      Rigidbody2D* rb = b->attachedRigidbody();
      // Colliders under the same body never pair with each other, and neither do two without a
      // body.
      if ((!ra && !rb) || ra == rb || !Overlap(a, b)) continue;
      // Ordering by id gives a pair the same key whatever the list order, so re-enabling a
      // collider cannot make an old pair look new.
      if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
      now[{a->GetInstanceID(), b->GetInstanceID()}] = Pair2D{a, b, a->isTrigger || b->isTrigger};
    }
  std::vector<Pair2D> enters, exits;
  for (auto& [k, p] : now)
    if (!s.pairs.count(k)) enters.push_back(p);
  for (auto& [k, p] : s.pairs)
    if (!now.count(k)) exits.push_back(p);
  // Must follow both comparisons and precede the callbacks: a callback that disables a collider
  // edits s.pairs, which is no longer being iterated.
  s.pairs = std::move(now);
  for (auto& p : enters) SendBoth(p, true);
  // Exits use the pair as stored at its last overlapping step, including whether it was a trigger
  // then.
  for (auto& p : exits) SendBoth(p, false);
}

void Reset2D() {
  auto& s = state2d();
  s.bodies.clear();
  s.colliders.clear();
  s.pairs.clear();
  Physics2D::gravity = Vector2(0, -9.81f);
}

}  // namespace physics_detail

// --- Rigidbody2D -------------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() { Erase(state2d().bodies, this); }

// The search prevents a second entry, which would integrate the body twice per step.
void Rigidbody2D::Awake() {
  auto& b = state2d().bodies;
  if (std::find(b.begin(), b.end(), this) == b.end()) b.push_back(this);
  physics_detail::EnsureHooks();
}

void Rigidbody2D::OnDestroy() { Erase(state2d().bodies, this); }

Vector2 Rigidbody2D::position() const { return Vector2(transform()->position()); }

void Rigidbody2D::SetPosition(Vector2 p) {
  Vector3 cur = transform()->position();
  transform()->SetPosition(Vector3(p.x, p.y, cur.z));
}

float Rigidbody2D::rotation() const { return transform()->eulerAngles().z; }

// Replaces only the z angle, in degrees, so angularVelocity is in degrees per second.
void Rigidbody2D::SetRotation(float degrees) {
  Vector3 e = transform()->eulerAngles();
  transform()->SetEulerAngles(Vector3(e.x, e.y, degrees));
}

// Only records the target; the next step applies it, and a later call before then replaces it.
void Rigidbody2D::MovePosition(Vector2 p) {
  hasMove = true;
  movePosition = p;
}

// An impulse changes velocity at once, while a force waits for the step and is scaled by dt there.
// With mass 2 and dt 0.02, an impulse of 10 adds 5 and a force of 10 adds 0.1.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  if (isKinematic) return;
  if (mode == ForceMode2D::Impulse)
    velocity += f / std::max(mass, 1e-7f);
  else
    pendingForce += f;
}

// --- colliders ---------------------------------------------------------------------------------

Collider2D::~Collider2D() { Erase(state2d().colliders, this); }

// Looked up on each call rather than cached, so a change of parent needs no notification here.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? GetComponentInParent<Rigidbody2D>() : nullptr;
}

void Collider2D::OnEnable() {
  auto& c = state2d().colliders;
  if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
  physics_detail::EnsureHooks();
}

// Dropping the stored pairs means the next step finds no exit to report for them; if the collider
// is enabled again while still overlapping, it gets a new enter.
void Collider2D::OnDisable() {
  auto& s = state2d();
  Erase(s.colliders, this);
  int id = GetInstanceID();
  for (auto it = s.pairs.begin(); it != s.pairs.end();)
    it = (it->first.first == id || it->first.second == id) ? s.pairs.erase(it) : std::next(it);
}

// Tests the current transforms, not the pairs from the last step, and skips the body checks made
// there.
bool Collider2D::IsTouching(const Collider2D* other) const { return other && Overlap(this, other); }

// The offset is scaled per axis but not rotated: offset (1, 0) at scale 2 lies 2 units to the
// right.
Vector2 Collider2D::WorldCenter() const {
  Vector3 s = transform()->lossyScale();
  return Vector2(transform()->position()) + Vector2(offset.x * s.x, offset.y * s.y);
}

Bounds BoxCollider2D::bounds() const {
  Vector3 s = transform()->lossyScale();
  // A mirrored (negative) scale would otherwise swap min and max, which the clamp and comparisons
  // in Overlap rely on being ordered.
  Vector2 sz = Abs2(Vector2(size.x * s.x, size.y * s.y));
  Vector2 c = WorldCenter();
  return Bounds(Vector3(c.x, c.y, transform()->position().z), Vector3(sz.x, sz.y, 0));
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
  Bounds b = bounds();
  return p.x >= b.min().x && p.x <= b.max().x && p.y >= b.min().y && p.y <= b.max().y;
}

// The larger axis scale wins so the shape stays a circle: radius 0.5 at scale (2, -3) gives 1.5.
float CircleCollider2D::worldRadius() const {
  Vector3 s = transform()->lossyScale();
  return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Bounds CircleCollider2D::bounds() const {
  float r = worldRadius();
  Vector2 c = WorldCenter();
  return Bounds(Vector3(c.x, c.y, transform()->position().z), Vector3(2 * r, 2 * r, 0));
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
  Vector2 d = p - WorldCenter();
  float r = worldRadius();
  return d.x * d.x + d.y * d.y <= r * r;
}

// The per-step working values (pendingForce, hasMove, movePosition) are not among the registered
// fields.
VLM_REGISTER(Rigidbody2D, Component)
    .Field("velocity", &Rigidbody2D::velocity)
    .Field("angularVelocity", &Rigidbody2D::angularVelocity)
    .Field("gravityScale", &Rigidbody2D::gravityScale)
    .Field("mass", &Rigidbody2D::mass)
    .Field("drag", &Rigidbody2D::drag)
    .Field("angularDrag", &Rigidbody2D::angularDrag)
    .Field("isKinematic", &Rigidbody2D::isKinematic)
    .Field("freezeRotation", &Rigidbody2D::freezeRotation);
VLM_REGISTER(Collider2D, Behaviour)
    .Field("isTrigger", &Collider2D::isTrigger)
    .Field("offset", &Collider2D::offset);
VLM_REGISTER(BoxCollider2D, Collider2D).Field("size", &BoxCollider2D::size);
VLM_REGISTER(CircleCollider2D, Collider2D).Field("radius", &CircleCollider2D::radius);
