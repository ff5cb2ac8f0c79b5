/*
 * Keeps the component list of a scene object, switches objects and behaviours on and off, and
 * finds components and objects by name, type or tag. Creation and activation pass through
 * engine_detail: an object is first built in limbo, where changes only set flags, and hooks run
 * once it is brought to life. List changes bump version counters that message memos and hierarchy
 * caches compare against. Messages, tasks and delayed calls are forwarded to Messages, Scheduler
 * and Invocations, with the object or behaviour as the target.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/scene.h"
#include "platform/reflect/type_info.h"

namespace {
const MessageArg kNoArg;  // one for every send without an argument
}  // namespace

GameObject::GameObject(Key, const std::string& n) { name = n; }

// The explicit loop fixes the order, which the vector's own destructor does not promise. Later
// components can thus still reach earlier ones, the transform included, while they are torn down.
GameObject::~GameObject() {
  // Components go in reverse order of addition; the transform (first) last.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, bool rectTransform) {
  GameObject* go = engine_detail::CreateInLimbo(name, rectTransform);
  engine_detail::BringToLife({go}, SceneManager::GetActiveScene());
  return go;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // In limbo only the flag is stored; activity is worked out when the object is brought to life,
  // so no hook runs on a half-built hierarchy.
  if (!inLimbo_) engine_detail::RefreshActive(this);
}

// Takes ownership and runs no hooks. The returned pointer stays valid when the list grows, because
// the vector moves the owning pointers and not the components themselves.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  c->AttachTo(this);
  c->name = name;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  ++Engine::hierarchyVersion;
  return components_.back().get();
}

// Erasing frees the component, so `c` dangles afterwards. The loop must return at once, as the
// erase also invalidates its iterator. A component that is not in the list changes nothing.
void GameObject::RemoveComponentNow(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == c) {
      components_.erase(it);
      ++componentsVersion_;
      ++Engine::hierarchyVersion;
      return;
    }
}

void GameObject::MoveComponentToFront(Component* c) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == c) {
      // Rotates just the range up to `i`, so the others keep their relative order: with i = 2, A B
      // C D becomes C A B D.
      std::rotate(components_.begin(), components_.begin() + i, components_.begin() + i + 1);
      // Message memos record receivers by position in the list, so a move makes them stale just as
      // an addition does.
      ++componentsVersion_;
      return;
    }
}

// Returns -1 for a component of another object. Instantiate uses the index to pick the matching
// component of a copy, which relies on both lists having the same order.
int GameObject::GetComponentIndex(const Component* c) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == c) return static_cast<int>(i);
  return -1;
}

Component* GameObject::AddComponent(const TypeInfo* type) {
  if (!type || !type->isComponent || !type->createObject) {
    Log::Error(name + ": cannot add a component of type " +
               (type ? type->name : std::string("(none)")));
    return nullptr;
  }
  // The cast is unchecked and holds only because isComponent was tested above.
  std::unique_ptr<Component> c(static_cast<Component*>(type->createObject()));
  // Set before the component is handed on, since by-name lookups skip a component without type
  // info.
  c->SetTypeInfo(type);
  return engine_detail::AddComponentLive(this, std::move(c));
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  if (!t) {
    Log::Error(name + ": unknown component type " + typeName);
    return nullptr;
  }
  return AddComponent(t);
}

// An unknown type name gives nullptr without a log line, unlike AddComponent. Derived types match
// a base name through IsA, and a component already being destroyed is passed over.
Component* GameObject::GetComponent(const std::string& typeName) const {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  if (!t) return nullptr;
  for (auto& c : components_)
    if (c->GetTypeInfo() && c->GetTypeInfo()->IsA(t) && !c->IsDestroying()) return c.get();
  return nullptr;
}

Component* GameObject::GetComponentInChildren(const std::string& typeName,
                                              bool includeInactive) const {
  // An inactive object ends the search for its whole branch, this object included when the search
  // starts here.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = GetComponent(typeName)) return c;
  for (Transform* ch : transform_->children())
    if (Component* c = ch->gameObject()->GetComponentInChildren(typeName, includeInactive))
      return c;
  return nullptr;
}

// Activity is not checked on the way up, so a component on an inactive ancestor is found too.
Component* GameObject::GetComponentInParent(const std::string& typeName) const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (Component* c = t->gameObject()->GetComponent(typeName)) return c;
  return nullptr;
}

void GameObject::SendMessage(const std::string& method, SendMessageOptions o) {
  Messages::Send(this, method, kNoArg, o);
}
void GameObject::SendMessage(const std::string& method, const MessageArg& arg,
                             SendMessageOptions o) {
  Messages::Send(this, method, arg, o);
}
void GameObject::SendMessageUpwards(const std::string& method, const MessageArg& arg,
                                    SendMessageOptions o) {
  Messages::SendUpwards(this, method, arg, o);
}
void GameObject::BroadcastMessage(const std::string& method, const MessageArg& arg,
                                  SendMessageOptions o) {
  Messages::Broadcast(this, method, arg, o);
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, while one being
// destroyed is merely not matched itself and its children are still visited.
GameObject* FindIn(GameObject* go, const std::function<bool(GameObject*)>& pred) {
  if (!go->activeInHierarchy()) return nullptr;
  if (!go->IsDestroying() && pred(go)) return go;
  for (Transform* ch : go->transform()->children())
    if (GameObject* r = FindIn(ch->gameObject(), pred)) return r;
  return nullptr;
}
// The active scene is searched before the persistent one, so on a duplicate name or tag the active
// scene's object wins.
GameObject* FindLive(const std::function<bool(GameObject*)>& pred) {
  for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::PersistentScene()})
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* r = FindIn(root, pred)) return r;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& n) {
  return FindLive([&](GameObject* g) { return g->name == n; });
}
GameObject* GameObject::FindWithTag(const std::string& t) {
  return FindLive([&](GameObject* g) { return g->tag == t; });
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
  std::vector<GameObject*> out;
  FindLive([&](GameObject* g) {
    if (g->tag == t) out.push_back(g);
    // Never accepting a match keeps FindLive walking, so both scenes are covered in full.
    return false;
  });
  return out;
}

// The object is freed by this call, so nothing may touch it afterwards.
void GameObject::DestroyNow() { engine_detail::DestroyHierarchyNow(this); }

// --- Component -------------------------------------------------------------------------------

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SendMessage(const std::string& method, SendMessageOptions o) const {
  Messages::Send(gameObject_, method, kNoArg, o);
}
void Component::SendMessage(const std::string& method, const MessageArg& arg,
                            SendMessageOptions o) const {
  Messages::Send(gameObject_, method, arg, o);
}
void Component::SendMessageUpwards(const std::string& method, const MessageArg& arg,
                                   SendMessageOptions o) const {
  Messages::SendUpwards(gameObject_, method, arg, o);
}
void Component::BroadcastMessage(const std::string& method, const MessageArg& arg,
                                 SendMessageOptions o) const {
  Messages::Broadcast(gameObject_, method, arg, o);
}

void Component::DestroyNow() { engine_detail::DestroyComponentNow(this); }

// --- Behaviour -------------------------------------------------------------------------------

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// The flag changes in any case, but hooks run only for an awoken behaviour on an active object
// outside limbo. enabledCalled keeps OnEnable and OnDisable in strict pairs.
void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject* go = gameObject();
  ComponentState& life = engine_detail::ComponentLifecycle::Of(this);
  if (!go || go->inLimbo_ || !go->activeInHierarchy() || !life.awoken) return;
  if (on && !life.enabledCalled) {
    // Marked before the hook runs: if OnEnable calls SetEnabled(false), the nested call sees the
    // mark and runs OnDisable, which it would otherwise skip.
    engine_detail::SetEnabledCalled(this, true);
    Engine::Guard(this, "OnEnable", [this] { OnEnable(); });
  } else if (!on && life.enabledCalled) {
    engine_detail::SetEnabledCalled(this, false);
    Engine::Guard(this, "OnDisable", [this] { OnDisable(); });
  }
}

TaskHandle Behaviour::StartTask(Task task) { return Scheduler::Start(this, std::move(task)); }

TaskHandle Behaviour::StartTask(const std::string& method) {
  return StartTask(method, MessageArg());
}

// Looks the method up on the registered type and accepts only one that returns a Task. Otherwise
// it logs and returns an empty handle.
TaskHandle Behaviour::StartTask(const std::string& method, const MessageArg& arg) {
  const TypeInfo* t = GetTypeInfo();
  const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
  if (!m || !m->returnsTask) {
    Log::Error(gameObject()->name + ": task method " + method + " was not found on " +
               GetTypeName());
    return {};
  }
  TaskHandle h;
  std::string error;
  // Invoke fills `h` through the last argument. A failure that leaves no error text is not logged.
  if (!Messages::Invoke(this, m, method, arg, &error, &h) && !error.empty())
    Log::Error(gameObject()->name + ": " + error);
  return h;
}

void Behaviour::StopTask(TaskHandle h) { Scheduler::Stop(h); }
void Behaviour::StopTask(const std::string& method) { Scheduler::Stop(this, method); }
void Behaviour::StopAllTasks() { Scheduler::StopAll(this); }

void Behaviour::Invoke(const std::string& method, float delay) {
  // -1 takes the place of the repeat rate, as a single call has none.
  Invocations::Add(this, method, delay, -1);
}
void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
  Invocations::Add(this, method, delay, rate);
}
// A null name pointer, rather than an empty string, means no particular method; IsInvoking follows
// the same convention.
void Behaviour::CancelInvoke() { Invocations::Cancel(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Invocations::Cancel(this, &method); }
bool Behaviour::IsInvoking(const std::string& method) const {
  return Invocations::IsInvoking(this, &method);
}
bool Behaviour::IsInvoking() const { return Invocations::IsInvoking(this, nullptr); }
