#include "platform/core/message.h"

#include <bit>
#include <cstdint>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

namespace {
// Method names are interned for good, and code sends the same few names over and over: a
// small cache keyed on the name saves hashing it on every send.
bool SameName(const std::string& a, const std::string& b) {
  // Names are short: a plain loop beats a call out to memcmp.
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

struct NameEntry {
  std::string name;
  int id = 0;
};
NameEntry& NameSlot(const std::string& method) {
  static NameEntry cache[8];
  return cache[(method.size() * 31 + (method.empty() ? 0 : method.back())) & 7];
}

[[gnu::noinline]] int IdOfSlow(const std::string& method, NameEntry& e) {
  e.id = TypeRegistry::MethodId(method);
  e.name = method;
  return e.id;
}

inline int IdOf(const std::string& method) {
  NameEntry& e = NameSlot(method);
  if (e.id != 0 && SameName(e.name, method)) return e.id;
  return IdOfSlow(method, e);
}

void NoReceiver(const std::string& method, SendMessageOptions o) {
  if (o == SendMessageOptions::RequireReceiver)
    Log::Error("SendMessage " + method + " has no receiver!");
}

// An inactive object ends the descent, so its whole subtree is skipped.
bool BroadcastTo(GameObject* go, int id, const std::string& method, const MessageArg& arg) {
  if (!go->activeInHierarchy()) return false;
  Ref<GameObject> self(go);
  bool any = Messages::Deliver(go, id, method, arg);
  if (!self) return any;
  auto children = go->transform()->children();
  // Weak handles, because delivery to one child may destroy its siblings.
  std::vector<Ref<GameObject>> refs;
  for (Transform* t : children) refs.emplace_back(t->gameObject());
  for (auto& r : refs)
    if (GameObject* g = r.get()) any |= BroadcastTo(g, id, method, arg);
  return any;
}
}  // namespace

namespace {
uint32_t RegistryVersion() { return static_cast<uint32_t>(TypeRegistry::version); }

bool MemoHolds(const GameObject* go, const GameObject::MessageMemo& m, int id) {
  return m.method == id && m.registryVersion == RegistryVersion() &&
         m.componentsVersion == go->componentsVersion();
}

const GameObject::MessageMemo* MemoFor(const GameObject* go, int id) {
  for (const GameObject::MessageMemo& m : go->messageMemos_)
    if (MemoHolds(go, m, id)) return &m;
  return nullptr;
}

void Remember(GameObject* go, const GameObject::MessageMemo& memo) {
  // The name's old memo if it has one, else the older of the two.
  for (GameObject::MessageMemo& m : go->messageMemos_)
    if (m.method == memo.method) {
      m = memo;
      return;
    }
  go->messageMemos_[go->nextMemo_] = memo;
  go->nextMemo_ ^= 1;
}

void InvokeOn(Component* c, const MethodInfo* m, const std::string& method, const MessageArg& arg) {
  if (std::string error; !Messages::Invoke(c, m, method, arg, &error))
    Log::Error(c->gameObject()->name + ": " + error);
}

// A method that returns no Task, called as Messages::Invoke would, without a task to start.
inline void InvokePlain(Component* c, const MethodInfo* m, const std::string& method,
                        const MessageArg& arg) {
  std::string error;
  bool ok = false;
  try {
    ok = m->invoke(c, arg, nullptr, &error);
  } catch (const std::exception& e) {
    Log::Error(c->gameObject()->name + ": " + e.what() + " (in " + method + ")");
    return;
  }
  if (!ok) Log::Error(c->gameObject()->name + ": " + error);
}

// True while the object in `slot` is the one it was when `generation` was read.
inline bool Alive(uint32_t slot, uint32_t generation) {
  return ObjectSlots::generations[slot] == generation;
}
}  // namespace

// Components are visited in order and may be added or removed by a receiver; the receivers
// of the last two names sent are remembered (with their methods, when there are few and none
// starts a task), so sending one again calls them straight away while nothing has changed, and
// goes on component by component from where a change happened.
bool Messages::Deliver(GameObject* go, int id, const std::string& method, const MessageArg& arg) {
  bool any = false;
  const uint32_t slot = go->slotIndex(), generation = go->slotGeneration();
  auto& comps = go->components();
  size_t i = 0;
  if (const GameObject::MessageMemo* held = MemoFor(go, id)) {
    const GameObject::MessageMemo& memo = *held;
    int j = 0;
    for (uint64_t left = memo.receivers; left; left &= left - 1, ++j) {
      size_t k = static_cast<size_t>(std::countr_zero(left));
      Component* c = comps[k].get();
      any = true;
      if (memo.plain)
        InvokePlain(c, memo.methods[j], method, arg);
      else
        InvokeOn(c, c->GetTypeInfo()->FindMethod(id), method, arg);
      if (!Alive(slot, generation)) return any;  // a receiver destroyed the object at once
      i = k + 1;
      if (!MemoHolds(go, memo, id)) break;
    }
    if (MemoHolds(go, memo, id)) return any;
  }
  // The walk from the first component learns the receivers, unless something changes on the
  // way.
  const bool learn = i == 0 && comps.size() <= 64;
  const uint32_t registryVersion = RegistryVersion();
  const uint32_t componentsVersion = go->componentsVersion();
  GameObject::MessageMemo memo{id, componentsVersion, registryVersion};
  memo.plain = true;
  int count = 0;
  for (; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    const TypeInfo* t = c->GetTypeInfo();
    if (!t) continue;
    const MethodInfo* m = t->FindMethod(id);
    if (!m) continue;
    any = true;
    memo.receivers |= uint64_t{1} << (i & 63);
    if (count < GameObject::MessageMemo::kMethods && !m->returnsTask)
      memo.methods[count] = m;
    else
      memo.plain = false;
    ++count;
    InvokeOn(c, m, method, arg);
    if (!Alive(slot, generation)) return any;
  }
  if (learn && registryVersion == RegistryVersion() && componentsVersion == go->componentsVersion())
    Remember(go, memo);
  return any;
}

bool Messages::Send(GameObject* go, const std::string& method, const MessageArg& arg,
                    SendMessageOptions o) {
  bool any = go && go->activeInHierarchy() && Deliver(go, IdOf(method), method, arg);
  if (!any) NoReceiver(method, o);
  return any;
}

bool Messages::SendUpwards(GameObject* go, const std::string& method, const MessageArg& arg,
                           SendMessageOptions o) {
  int id = IdOf(method);
  bool any = false;
  // The ancestors are collected before any delivery, so a receiver that reparents an object does
  // not alter the route. An inactive object is passed over without ending the walk.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(t->gameObject());
  for (auto& r : chain)
    if (GameObject* g = r.get(); g && g->activeInHierarchy()) any |= Deliver(g, id, method, arg);
  if (!any) NoReceiver(method, o);
  return any;
}

bool Messages::Broadcast(GameObject* go, const std::string& method, const MessageArg& arg,
                         SendMessageOptions o) {
  bool any = go && BroadcastTo(go, IdOf(method), method, arg);
  if (!any) NoReceiver(method, o);
  return any;
}

bool Messages::Call(Component* c, const std::string& method, const MessageArg& arg,
                    std::string* error) {
  const TypeInfo* t = c ? c->GetTypeInfo() : nullptr;
  const MethodInfo* m = t ? t->FindMethod(IdOf(method)) : nullptr;
  if (!m) {
    if (error) *error = "no method " + method + " on " + (t ? t->name : std::string("(none)"));
    return false;
  }
  return Invoke(c, m, method, arg, error);
}

bool Messages::Invoke(Component* c, const MethodInfo* m, const std::string& method,
                      const MessageArg& arg, std::string* error, TaskHandle* started) {
  Task task;
  bool ok = false;
  try {
    ok = m->invoke(c, arg, &task, error);
  } catch (const std::exception& e) {
    // The method did run, so a throw counts as a completed call and leaves `error` to the log.
    Log::Error(c->gameObject()->name + ": " + e.what() + " (in " + method + ")");
    return true;
  }
  if (!ok) return false;
  if (!task.valid()) return true;  // a plain method
  TaskHandle h = Scheduler::Start(c, std::move(task), method);
  // Left untouched for a plain method or a throw.
  if (started) *started = h;
  return true;
}
