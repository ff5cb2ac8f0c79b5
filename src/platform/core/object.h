#pragma once
// Object: the base of everything the engine owns (scene objects, components, assets), and Ref<T>,
// the weak handle that reads as null once its object has been destroyed.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/errors.h"

struct TypeInfo;

/// Slot table behind Ref<T>: a destroyed object's slot bumps its generation, so old handles
/// read as null in O(1).
struct ObjectSlots {
  struct Slot {
    class Object* ptr = nullptr;
  };
  static std::vector<Slot> slots;  // slot 0 is never used
  /// Each slot's generation, apart from the pointers: a handle check reads 4 bytes a slot.
  static std::vector<uint32_t> generations;
  static std::vector<uint32_t> freeList;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Fields are laid out so a component's own fields start within the first 64 bytes past the
  // vtable pointer: the frame's per-behaviour call then reads as few cache lines as it can.
  std::string name;

  int GetInstanceID() const { return instanceId_; }
  /// Reflection info of the most derived registered type (set by the creating factory).
  const TypeInfo* GetTypeInfo() const { return type_; }
  /// Type name as the registry knows it.
  const std::string& GetTypeName() const;
  /// True once Destroy was requested; the object still answers until the end of the frame.
  bool IsDestroying() const { return destroying_; }

  /// Destroys at the end of the frame (or after `delay` seconds of scaled time).
  static void Destroy(Object* obj, float delay = 0.0f);
  /// Destroys now. Only for objects that are not part of a running frame (tests, tools).
  static void DestroyImmediate(Object* obj);
  /// Keeps a scene object (or a component's scene object) across scene loads.
  static void DontDestroyOnLoad(Object* obj);

  uint32_t slotIndex() const { return slot_; }
  uint32_t slotGeneration() const { return ObjectSlots::generations[slot_]; }

  // Engine internals.
  void SetTypeInfo(const TypeInfo* t) { type_ = t; }
  void MarkDestroying() { destroying_ = true; }
  /// Undoes a mark set by a hierarchy's destroy for an object a hook moved out of it.
  void ClearDestroying() { destroying_ = false; }
  /// Runs the destroy hooks and frees the object; called by the engine at the end of a frame.
  virtual void DestroyNow();

 private:
  const TypeInfo* type_ = nullptr;
  uint32_t slot_ = 0;
  int instanceId_ = 0;
  bool destroying_ = false;  // the last field: a subclass's small fields fill the padding after it
};

/// Weak handle to an engine object. Reads as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.get());
  }

  void Reset(T* p = nullptr) {
    if (p) {
      const Object* o = p;
      index_ = o->slotIndex();
      generation_ = o->slotGeneration();
      ptr_ = p;
    } else {
      index_ = 0;
      generation_ = 0;
      ptr_ = nullptr;
    }
  }

  /// The object, or nullptr once it has been destroyed.
  T* get() const { return ObjectSlots::generations[index_] == generation_ ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  /// Throws NullReferenceError on a null or destroyed target, as the engine does.
  T* operator->() const {
    T* p = get();
    if (!p)
      throw NullReferenceError("The object of type " + TypeName() +
                               " is null or has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  /// True when the handle was set to an object (destroyed or not).
  bool WasAssigned() const { return index_ != 0; }

 private:
  static std::string TypeName();
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
  T* ptr_ = nullptr;
};

/// The C++ type name with "." between nested names ("Outer.Inner"), as the registry and scene
/// files name types.
std::string DemangledTypeName(const char* mangled);
/// "Outer::Inner" as "Outer.Inner".
std::string DottedTypeName(const std::string& cppName);

template <class T>
std::string Ref<T>::TypeName() {
  return DemangledTypeName(typeid(T).name());
}

/// Like the engine's implicit bool of objects: true for a live object.
template <class T>
inline bool IsAlive(const T* p) {
  return p != nullptr;
}
