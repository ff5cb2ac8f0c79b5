/*
 * Turns a method name into an interned id, looks that id up in each component's type info and
 * calls what it finds. Send, SendUpwards and Broadcast choose the objects and hand them to
 * Deliver, which walks the components and calls Invoke; Call goes to Invoke for a single
 * component. Receivers may destroy objects in the middle of a message, so objects are held through
 * Ref and checked again after each delivery.
 */
#include "platform/core/message.h"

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

// Direct-mapped cache: a name that lands on an occupied entry replaces it. The static table has no
// lock, so calls must not overlap across threads.
int IdOf(const std::string& method) {
  struct Entry {
    std::string name;
    int id = 0;
  };
  static Entry cache[8];
  // Length and last character pick one of 8 entries: "Hit" gives 3 * 31 + 116 = 209, and 209 & 7 =
  // 1. The empty case is separate because back() needs a character.
  Entry& e = cache[(method.size() * 31 + (method.empty() ? 0 : method.back())) & 7];
  if (e.id == 0 || !SameName(e.name, method)) {
    e.id = TypeRegistry::MethodId(method);
    e.name = method;
  }
  return e.id;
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

// True means a method was found, even if its argument did not fit; that case logs its own error,
// not a missing receiver.
bool Messages::Deliver(GameObject* go, int id, const std::string& method, const MessageArg& arg) {
  bool any = false;
  Ref<GameObject> self(go);
  auto& comps = go->components();
  // The size is read again on each pass, so components appended by a receiver get the message too.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    const TypeInfo* t = c->GetTypeInfo();
    if (!t) continue;
    const MethodInfo* m = t->FindMethod(id);
    if (!m) continue;
    any = true;
    if (std::string error; !Invoke(c, m, method, arg, &error))
      Log::Error(c->gameObject()->name + ": " + error);
    if (!self) break;  // a receiver destroyed the object at once
  }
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
