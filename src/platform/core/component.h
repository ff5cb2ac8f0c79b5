#pragma once
// Component and Behaviour: units of behaviour attached to a scene object.
//
// Lifecycle (one Engine::Step is one frame):
//   Awake      once, when the object first becomes active in the hierarchy (load, copy,
//   AddComponent) OnEnable   after Awake, and whenever the behaviour is enabled on an active object
//   Start      once, before the first Update, at step 3 of the frame after it came to life
//   FixedUpdate, contact and trigger hooks   per fixed step (0.02 s of scaled time)
//   Update     every frame while enabled on an active object
//   (tasks and delayed by-name calls resume here)
//   LateUpdate after every Update and the tasks
//   OnDisable  when disabled, deactivated or about to be destroyed
//   OnDestroy  at the end of the frame of Destroy, for components that had Awake
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "platform/core/message_arg.h"
#include "platform/core/object.h"
#include "platform/task/task.h"

class GameObject;
class Transform;
class Collider;
struct Collision;
struct Collision2D;
class Collider2D;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

/// Lifecycle bookkeeping of a component, kept by the engine (engine_detail::ComponentLifecycle)
/// in a table of its own: the frame's loops never read it, so it stays out of the component.
struct ComponentState {
  bool awoken = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool started = false;
  bool registered = false;     // in the engine's update lists
  bool mouseListener = false;  // counted among the pointer pass's listeners
  int runningTasks = 0;
  std::vector<TaskHandle> tasks;  // started by this component, in start order; some may have ended
  int hookIndex[3] = {-1, -1, -1};  // slots in the engine's Update, LateUpdate, FixedUpdate lists
};
namespace engine_detail {
struct ComponentLifecycle;
}

class Component : public Object {
 public:
  // Components come from pages of their own size, so the frame's loops walk memory that holds
  // objects of one kind side by side, in the order they were made. Ownership is unchanged:
  // delete returns the block.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t al) {
    return ::operator new(size, al);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t al) noexcept {
    ::operator delete(p, al);
  }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  void SendMessage(const std::string& method,
                   SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
  void SendMessage(const std::string& method, const MessageArg& arg,
                   SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
  void SendMessageUpwards(const std::string& method, const MessageArg& arg,
                          SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
  void BroadcastMessage(const std::string& method, const MessageArg& arg,
                        SendMessageOptions o = SendMessageOptions::RequireReceiver) const;

  /// True for Behaviour and its subclasses (scripts with an enabled flag).
  virtual bool IsBehaviour() const { return false; }

  // Engine internals.
  void AttachTo(GameObject* go) { gameObject_ = go; }
  void DestroyNow() override;

  // Hooks every component may have; Behaviour exposes them to scripts.
  virtual void Awake() {}
  virtual void OnDestroy() {}

  ~Component() override;

 protected:
  Component();

 private:
  friend class Behaviour;
  // Behaviour's enabled flag lives here, in the padding after Object's last field.
  bool enabled_ = true;
  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool IsBehaviour() const override { return true; }

  // Tasks owned by this behaviour; they stop when its object is deactivated or destroyed.
  TaskHandle StartTask(Task task);
  /// Starts the registered method `method` (returning Task) with an optional argument.
  TaskHandle StartTask(const std::string& method);
  TaskHandle StartTask(const std::string& method, const MessageArg& arg);
  void StopTask(TaskHandle h);
  void StopTask(const std::string& method);
  void StopAllTasks();

  // Delayed by-name calls on scaled time.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;

  // Lifecycle hooks.
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnGUI() {}
  virtual void OnApplicationQuit() {}

  // Physics hooks, called after each fixed step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}

  // Pointer hooks for objects with a collider under the mouse or a touch.
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}

  // Engine internals.
  void SetEnabledSilently(bool on) { enabled_ = on; }
};

// A script component: the usual base of game code (same as Behaviour).
using MonoBehaviour = Behaviour;
