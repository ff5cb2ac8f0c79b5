#pragma once
// The type registry: one TypeInfo per C++ type, filled by one registration beside the type
// (see reflect.h). Scene files, by-name messages, copies and serialisers all read it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/message_arg.h"

struct TypeInfo;
/// Named entries of a record with its own serialisation (platform/services/serialization_info.h).
class SerializationInfo;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Color32,
  Rect,
  Bounds,
  Record,
  Array,
  Ref,
  /// std::shared_ptr to a record: may be empty, may be shared, may hold a derived record.
  Shared
};
const char* FieldKindName(FieldKind k);

/// The names of an enum declared with VLM_ENUM (reflect.h), with their values.
struct EnumInfo {
  std::string name;  ///< dotted: "Image.Type"
  std::vector<std::pair<std::string, int>> values;
  /// Name of a value, or nullptr.
  const char* NameOf(int v) const;
  bool ValueOf(std::string_view name, int& out) const;
};

/// How to read and write one C++ type held in a field.
struct TypeDesc {
  FieldKind kind = FieldKind::Int;
  std::string cppName;
  void (*assign)(void* dst, const void* src) = nullptr;
  // Enum
  const EnumInfo* (*enumInfo)() = nullptr;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;
  // Record
  TypeInfo* record = nullptr;
  // Array (std::vector)
  const TypeDesc* element = nullptr;
  size_t (*arraySize)(const void*) = nullptr;
  void (*arrayResize)(void*, size_t) = nullptr;
  void* (*arrayAt)(void*, size_t) = nullptr;
  // Ref<T>
  TypeInfo* refTarget = nullptr;
  Object* (*refGet)(const void*) = nullptr;
  void (*refSet)(void*, Object*) = nullptr;  // nullptr or an object of refTarget's type
  // Shared (std::shared_ptr<Record>)
  TypeInfo* sharedTarget = nullptr;
  /// The held record's most derived address and type; {nullptr, nullptr} when empty.
  std::pair<void*, const TypeInfo*> (*sharedGet)(const void*) = nullptr;
  /// Points the field at `owner`, a record of `type`; false (field unchanged) when `type` is
  /// not sharedTarget or a registered record derived from it. An empty owner empties the field.
  bool (*sharedSet)(void*, const std::shared_ptr<void>& owner, const TypeInfo* type) = nullptr;
};

struct FieldInfo {
  std::string name;
  const TypeDesc* type = nullptr;
  std::vector<std::string> markers;
  /// Bounds of an int field read from data (TypeBuilder::Range): counts that size what gets
  /// built stay sane.
  bool ranged = false;
  long long minValue = 0, maxValue = 0;
  /// Address of the field in an instance: `obj` is the Object* for object types, the record
  /// pointer for records.
  std::function<void*(void* obj)> address;
  bool HasMarker(std::string_view m) const;
  template <class T>
  T& Get(void* obj) const {
    return *static_cast<T*>(address(obj));
  }
};

struct MethodInfo {
  std::string name;
  int id = 0;
  ArgKind param = ArgKind::None;
  bool returnsTask = false;
  bool isStatic = false;
  /// Calls the method; a Task result is stored in *task when given. Returns false (and fills
  /// *error) when the argument does not fit the parameter.
  std::function<bool(Object* self, const MessageArg& arg, Task* task, std::string* error)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType{typeid(void)};
  const TypeInfo* base = nullptr;
  bool registered = false;
  bool isObject = false;
  bool isComponent = false;
  bool isBehaviour = false;
  // Registered by the engine's own code (src/platform): not a script component of the program.
  bool engineProvided = false;
  // Which per-frame hooks the type overrides; the engine calls only those.
  bool hasUpdate = true, hasLateUpdate = true, hasFixedUpdate = true;
  // Overrides any OnMouse* hook: the pointer ray is cast only while such a behaviour lives.
  bool hasMouseHooks = true;
  Object* (*createObject)() = nullptr;
  void* (*createRecord)() = nullptr;
  void (*destroyRecord)(void*) = nullptr;
  const TypeDesc* recordDesc = nullptr;
  /// Records: the address of the base part (nullptr without a registered base).
  void* (*toBase)(void*) = nullptr;
  /// Records the object-graph serialiser may write and read (TypeBuilder::Serializable).
  bool serializable = false;
  /// Own serialisation (TypeBuilder::SerializeWith): named entries instead of the fields.
  std::function<void(const void* record, SerializationInfo& info)> writeHook;
  std::function<void(void* record, const SerializationInfo& info)> readHook;
  /// Markers on the class itself (TypeBuilder::Marker).
  std::vector<std::string> markers;
  std::vector<FieldInfo> fields;    // own fields in declaration order
  std::vector<MethodInfo> methods;  // own methods

  bool IsA(const TypeInfo* other) const;
  /// The class or one of its bases carries the marker.
  bool HasMarker(std::string_view m) const;
  /// Pointer adjustment from an object of this (most derived) type to its `target` base, or
  /// kNoCast; computed once per pair by `cast`, since dynamic_cast is slow when it fails.
  static constexpr ptrdiff_t kNoCast = PTRDIFF_MIN;
  ptrdiff_t CastOffset(const TypeInfo* target, Object* sample, void* (*cast)(Object*)) const {
    // Indexed by the target's slot: GetComponent asks this for every component it passes.
    size_t i = target->castSlot;
    if (i < casts_.size() && casts_[i] != kUnknownCast) return casts_[i];
    return ComputeCast(target, sample, cast);
  }
  /// Numbers the types in creation order (the index into the cast table).
  size_t castSlot = 0;
  /// Fields of the bases first, then own, each in declaration order.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  const MethodInfo* FindMethod(int methodId) const;

 private:
  static constexpr ptrdiff_t kUnknownCast = PTRDIFF_MIN + 1;
  ptrdiff_t ComputeCast(const TypeInfo* target, Object* sample, void* (*cast)(Object*)) const;
  mutable std::vector<ptrdiff_t> casts_;
  mutable std::vector<std::pair<int, const MethodInfo*>> flatMethods_;
  mutable size_t flatVersion_ = 0;
  // The last method id asked for and its answer (null for none): a message sent to many
  // objects asks each type the same question.
  mutable int lastMethodId_ = 0;
  mutable const MethodInfo* lastMethod_ = nullptr;
};

struct TypeRegistry {
  static TypeInfo& Create(std::type_index t, const std::string& fallbackName);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index t);
  static std::vector<const TypeInfo*> All();
  /// Every enum declared with VLM_ENUM, by name.
  static std::vector<const TypeDesc*> Enums();
  /// Interned id of a method name: by-name calls look methods up by id.
  static int MethodId(std::string_view name);
  /// Bumped by registrations so cached method tables rebuild.
  static size_t version;
  static void Renamed(TypeInfo& info, const std::string& oldName);
};

namespace reflect_detail {
// A hook counts as overridden unless &T::Hook is visibly Behaviour's own (a protected or
// private override is not visible and so counts as overridden). An overload, not a partial
// specialisation: clang 14 reports the access failure there instead of discarding it.
#define VLM_HOOK_TRAIT(Hook)                                                            \
  template <class T>                                                                    \
  auto Probe##Hook(int)                                                                 \
      ->std::bool_constant<!std::is_same_v<decltype(&T::Hook), void (Behaviour::*)()>>; \
  template <class T>                                                                    \
  std::true_type Probe##Hook(...);                                                      \
  template <class T>                                                                    \
  using Overrides##Hook = decltype(Probe##Hook<T>(0));
VLM_HOOK_TRAIT(Update)
VLM_HOOK_TRAIT(LateUpdate)
VLM_HOOK_TRAIT(FixedUpdate)
VLM_HOOK_TRAIT(OnMouseDown)
VLM_HOOK_TRAIT(OnMouseUp)
VLM_HOOK_TRAIT(OnMouseUpAsButton)
VLM_HOOK_TRAIT(OnMouseDrag)
VLM_HOOK_TRAIT(OnMouseEnter)
VLM_HOOK_TRAIT(OnMouseExit)
VLM_HOOK_TRAIT(OnMouseOver)
#undef VLM_HOOK_TRAIT
template <class T>
void FillTraits(TypeInfo& info) {
  info.isObject = std::is_base_of_v<Object, T>;
  info.isComponent = std::is_base_of_v<Component, T>;
  info.isBehaviour = std::is_base_of_v<Behaviour, T>;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    info.hasUpdate = OverridesUpdate<T>::value;
    info.hasLateUpdate = OverridesLateUpdate<T>::value;
    info.hasFixedUpdate = OverridesFixedUpdate<T>::value;
    info.hasMouseHooks = OverridesOnMouseDown<T>::value || OverridesOnMouseUp<T>::value ||
                         OverridesOnMouseUpAsButton<T>::value || OverridesOnMouseDrag<T>::value ||
                         OverridesOnMouseEnter<T>::value || OverridesOnMouseExit<T>::value ||
                         OverridesOnMouseOver<T>::value;
  }
  if constexpr (std::is_base_of_v<Object, T>) {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.createObject = []() -> Object* { return new T(); };
  } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.createRecord = []() -> void* { return new T(); };
    info.destroyRecord = [](void* p) { delete static_cast<T*>(p); };
  }
}
}  // namespace reflect_detail

/// The one TypeInfo of T (created on first use; filled by T's registration).
template <class T>
TypeInfo& TypeInfoOf() {
  static TypeInfo& info = []() -> TypeInfo& {
    TypeInfo& i = TypeRegistry::Create(typeid(T), DemangledTypeName(typeid(T).name()));
    if (!i.createObject && !i.createRecord) reflect_detail::FillTraits<T>(i);
    return i;
  }();
  return info;
}

/// dynamic_cast<T*> for engine objects, through the per-type cast cache.
template <class T>
T* FastCast(Object* o) {
  if (!o) return nullptr;
  const TypeInfo* ti = o->GetTypeInfo();
  if (!ti) return dynamic_cast<T*>(o);
  ptrdiff_t off =
      ti->CastOffset(&TypeInfoOf<T>(), o, [](Object* x) -> void* { return dynamic_cast<T*>(x); });
  return off == TypeInfo::kNoCast ? nullptr
                                  : reinterpret_cast<T*>(reinterpret_cast<char*>(o) + off);
}
