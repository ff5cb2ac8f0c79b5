#pragma once
// By-name messages and delayed by-name calls.
//
// A message calls every registered method of that name on the components of a scene object, in
// component order; disabled behaviours receive it too, inactive objects do not. A method that
// returns Task is started as a task of its component. With RequireReceiver, a message that
// reaches no method logs "SendMessage NAME has no receiver!".
#include <string>

#include "platform/core/component.h"
#include "platform/core/message_arg.h"

class GameObject;
class TaskHandle;
struct MethodInfo;

struct Messages {
  /// Returns whether any component received it.
  static bool Send(GameObject* go, const std::string& method, const MessageArg& arg,
                   SendMessageOptions o);
  /// The object, then each ancestor.
  static bool SendUpwards(GameObject* go, const std::string& method, const MessageArg& arg,
                          SendMessageOptions o);
  /// The object and all its active descendants, depth first.
  static bool Broadcast(GameObject* go, const std::string& method, const MessageArg& arg,
                        SendMessageOptions o);
  /// Calls `method` on one component; false when it has no such method or the argument does not
  /// fit.
  static bool Call(Component* c, const std::string& method, const MessageArg& arg,
                   std::string* error);
  /// Calls `m` on `c`, logging what it throws; a Task it returns is started on `c` (its handle
  /// goes to `started`). False only when the call could not be made (`error` says why).
  static bool Invoke(Component* c, const MethodInfo* m, const std::string& method,
                     const MessageArg& arg, std::string* error, TaskHandle* started = nullptr);
  /// Delivery to one object's components by interned method id (no receiver check).
  static bool Deliver(GameObject* go, int methodId, const std::string& method,
                      const MessageArg& arg);
};

/// Delayed by-name calls on scaled time, run in the task pass.
struct Invocations {
  static void Add(Behaviour* b, const std::string& method, float delay, float repeatRate);
  static void Cancel(const Behaviour* b, const std::string* method);
  static bool IsInvoking(const Behaviour* b, const std::string* method);
  static void RunPass();
  static void Reset();
};
