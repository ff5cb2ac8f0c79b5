#pragma once
// Registration of a type's fields and by-name methods, once, beside its definition:
//
//   VLM_REGISTER(GameManager, VLMBehaviour)
//       .Field("oversPerGame", &GameManager::oversPerGame)
//       .Method("StartGame", &GameManager::StartGame);
//
// Records (plain structs) use VLM_REGISTER(Record, void). An enum that scene data names is
// declared once, with its names, by VLM_ENUM (at namespace scope or inside a class):
//
//   VLM_ENUM(Type, Simple, Sliced, Tiled = 5, Filled);
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/math/vector4.h"
#include "platform/core/object.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

namespace reflect_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

// Copies through untyped pointers; both must point to live objects of exactly type T.
template <class T>
void Assign(void* d, const void* s) {
  *static_cast<T*>(d) = *static_cast<const T*>(s);
}

// Declared early because TypeDescOf calls it and it calls TypeDescOf back for the elements of a
// vector.
template <class T>
const TypeDesc* MakeDesc();

}  // namespace reflect_detail

/// Descriptor of a field type (one static instance per type).
template <class T>
const TypeDesc* TypeDescOf() {
  // Built once and never freed, so descriptors can be held for the whole run and compared by
  // address.
  static const TypeDesc* d = reflect_detail::MakeDesc<T>();
  return d;
}

namespace reflect_detail {

template <class T>
const TypeDesc* MakeDesc() {
  auto* d = new TypeDesc();
  // An enum's own type sits inside the scope VLM_ENUM makes for its names.
  if constexpr (std::is_enum_v<T>)
    d->cppName = EnumInfoOf<T>().name;
  else
    d->cppName = DemangledTypeName(typeid(T).name());
  if constexpr (std::is_copy_assignable_v<T>) d->assign = &Assign<T>;
  if constexpr (std::is_same_v<T, bool>) {
    d->kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned> ||
                       std::is_same_v<T, short> || std::is_same_v<T, long> ||
                       std::is_same_v<T, long long> || std::is_same_v<T, unsigned char>) {
    static_assert(std::is_same_v<T, int>, "integer fields are int");
    d->kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    d->kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    d->kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    d->kind = FieldKind::String;
  } else if constexpr (std::is_enum_v<T>) {
    d->kind = FieldKind::Enum;
    d->enumInfo = []() -> const EnumInfo* { return &EnumInfoOf<T>(); };
    d->enumGet = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
    d->enumSet = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
  } else if constexpr (std::is_same_v<T, Vector2>) {
    d->kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    d->kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<T, Vector4>) {
    d->kind = FieldKind::Vector4;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    d->kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<T, Color>) {
    d->kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<T, Color32>) {
    d->kind = FieldKind::Color32;
  } else if constexpr (std::is_same_v<T, Rect>) {
    d->kind = FieldKind::Rect;
  } else if constexpr (std::is_same_v<T, Bounds>) {
    d->kind = FieldKind::Bounds;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    d->kind = FieldKind::Array;
    d->element = TypeDescOf<E>();
    d->arraySize = [](const void* p) { return static_cast<const T*>(p)->size(); };
    d->arrayResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
    d->arrayAt = [](void* p, size_t i) -> void* {
      if constexpr (std::is_same_v<E, bool>) {
        return nullptr;  // std::vector<bool> has no element addresses
      } else {
        return &(*static_cast<T*>(p))[i];
      }
    };
    static_assert(!std::is_same_v<E, bool>, "use std::vector<char> or a record, not vector<bool>");
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    d->kind = FieldKind::Ref;
    d->refTarget = &TypeInfoOf<Target>();
    d->refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
    d->refSet = [](void* p, Object* o) {
      static_cast<T*>(p)->Reset(o ? dynamic_cast<Target*>(o) : nullptr);
    };
  } else if constexpr (IsShared<T>::value) {
    using Target = typename IsShared<T>::Target;
    static_assert(!std::is_base_of_v<Object, Target>, "hold engine objects by Ref<T>");
    d->kind = FieldKind::Shared;
    d->sharedTarget = &TypeInfoOf<Target>();
    d->sharedGet = [](const void* p) -> std::pair<void*, const TypeInfo*> {
      Target* t = static_cast<const T*>(p)->get();
      if (!t) return {nullptr, nullptr};
      if constexpr (std::is_polymorphic_v<Target>) {
        const std::type_info& dyn = typeid(*t);
        if (dyn != typeid(Target))
          return {dynamic_cast<void*>(t),
                  &TypeRegistry::Create(dyn, DemangledTypeName(dyn.name()))};
      }
      return {t, &TypeInfoOf<Target>()};
    };
    d->sharedSet = [](void* p, const std::shared_ptr<void>& owner, const TypeInfo* type) {
      auto& field = *static_cast<T*>(p);
      if (!owner) return field.reset(), true;
      const TypeInfo* target = &TypeInfoOf<Target>();
      void* at = owner.get();
      for (const TypeInfo* t = type; t != target; t = t->base) {
        if (!t || !t->toBase) return false;
        at = t->toBase(at);
      }
      field = T(owner, static_cast<Target*>(at));
      return true;
    };
  } else if constexpr (std::is_class_v<T> && !std::is_base_of_v<Object, T>) {
    d->kind = FieldKind::Record;
    d->record = &TypeInfoOf<T>();
  } else {
    static_assert(sizeof(T) == 0,
                  "field type is not supported by reflection (hold objects by Ref<T>)");
  }
  return d;
}

template <class A>
struct ArgOf {
  using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
  // Plain has lost its reference and const, so a `const std::string&` parameter counts as String.
  // Enums are passed as Int and pointers as Object; anything unlisted becomes None, which
  // MakeMethodImpl rejects at compile time.
  static constexpr ArgKind kind = std::is_same_v<Plain, int>           ? ArgKind::Int
                                  : std::is_same_v<Plain, float>       ? ArgKind::Float
                                  : std::is_same_v<Plain, bool>        ? ArgKind::Bool
                                  : std::is_same_v<Plain, std::string> ? ArgKind::String
                                  : std::is_same_v<Plain, Vector2>     ? ArgKind::Vector2
                                  : std::is_pointer_v<Plain>           ? ArgKind::Object
                                  : std::is_enum_v<Plain>              ? ArgKind::Int
                                                                       : ArgKind::None;
  // Returns false when the held type doesn't fit. The one widening is int to float: 3 is accepted
  // as 3.0f, but a float given to an int parameter is refused.
  static bool Convert(const MessageArg& a, Plain& out) {
    const auto& v = a.value;
    if constexpr (std::is_same_v<Plain, float>) {
      if (auto* f = std::get_if<float>(&v)) return out = *f, true;
      if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
      return false;
    } else if constexpr (std::is_enum_v<Plain>) {
      if (auto* i = std::get_if<int>(&v)) return out = static_cast<Plain>(*i), true;
      return false;
    } else if constexpr (std::is_pointer_v<Plain>) {
      if (auto* o = std::get_if<Object*>(&v)) {
        // A null object is a valid argument and arrives as nullptr. Below, a null result means
        // that a real object had the wrong type, which is a failure.
        if (!*o) return out = nullptr, true;
        out = dynamic_cast<Plain>(*o);
        return out != nullptr;
      }
      return false;
    } else {
      if (auto* p = std::get_if<Plain>(&v)) return out = *p, true;
      return false;
    }
  }
};

const char* ArgKindName(ArgKind k);

template <class C, class R, class... A, class Call>
MethodInfo MakeMethodImpl(const char* name, Call call) {
  static_assert(sizeof...(A) <= 1, "by-name methods take at most one argument");
  MethodInfo m;
  m.name = name;
  m.returnsTask = std::is_same_v<R, Task>;
  if constexpr (sizeof...(A) == 1) {
    using Arg = ArgOf<A...>;
    static_assert(Arg::kind != ArgKind::None, "unsupported by-name argument type");
    m.param = Arg::kind;
  }
  m.invoke = [call, n = std::string(name), own = &TypeInfoOf<C>()](
                 Object* self, const MessageArg& arg, Task* task, std::string* error) -> bool {
    // Most receivers are exactly the type that registered the method: no cast search.
    C* obj = nullptr;
    if constexpr (requires(Object * o) { static_cast<C*>(o); })
      obj = self && self->GetTypeInfo() == own ? static_cast<C*>(self) : dynamic_cast<C*>(self);
    else
      obj = dynamic_cast<C*>(self);
    if (!obj) {
      if (error) *error = "object is not a " + DemangledTypeName(typeid(C).name());
      return false;
    }
    if constexpr (sizeof...(A) == 0) {
      if constexpr (std::is_same_v<R, Task>) {
        Task t = call(obj);
        if (task) *task = std::move(t);
      } else {
        call(obj);
      }
      return true;
    } else {
      using Arg = ArgOf<A...>;
      typename Arg::Plain value{};
      if (!Arg::Convert(arg, value)) {
        if (error)
          *error = "Failed to call function " + n + ": it takes a " + ArgKindName(Arg::kind) +
                   " argument but was given " + ArgKindName(arg.kind());
        return false;
      }
      if constexpr (std::is_same_v<R, Task>) {
        Task t = call(obj, value);
        if (task) *task = std::move(t);
      } else {
        call(obj, value);
      }
      return true;
    }
  };
  return m;
}
template <class C, class R, class... A>
MethodInfo MakeMethod(const char* name, R (C::*fn)(A...)) {
  return MakeMethodImpl<C, R, A...>(name, [fn](C* c, A... a) -> R { return (c->*fn)(a...); });
}
template <class C, class R, class... A>
MethodInfo MakeMethod(const char* name, R (C::*fn)(A...) const) {
  return MakeMethodImpl<C, R, A...>(name, [fn](C* c, A... a) -> R { return (c->*fn)(a...); });
}

// The closure ignores the object and the argument, so it works with a null self. Whatever fn
// returns is discarded.
template <class R>
MethodInfo MakeStaticMethod(const char* name, R (*fn)()) {
  MethodInfo m;
  m.name = name;
  m.isStatic = true;
  m.invoke = [fn](Object*, const MessageArg&, Task*, std::string*) {
    fn();
    return true;
  };
  return m;
}

/// `engineProvided` marks types registered by the engine's own layers (built with VLM_ENGINE_CODE).
void FinishRegistration(TypeInfo& info, const std::string& name, const TypeInfo* base,
                        bool engineProvided = false);

}  // namespace reflect_detail

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(const char* cppName, const TypeInfo* base, bool engineProvided = false)
      : info_(TypeInfoOf<T>()) {
    reflect_detail::FinishRegistration(info_, cppName, base, engineProvided);
    // Object types get no recordDesc: MakeDesc refuses them, as fields hold them through Ref.
    if constexpr (!std::is_base_of_v<Object, T>) info_.recordDesc = TypeDescOf<T>();
  }

  // C is deduced apart from T because the address of an inherited member has the base class's
  // type: `&Derived::x` is a pointer to member of Base when Base declares x.
  template <class C, class M>
  TypeBuilder& Field(const char* name, M C::*member,
                     std::initializer_list<const char*> markers = {}) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = name;
    f.type = TypeDescOf<M>();
    for (const char* m : markers) f.markers.emplace_back(m);
    // For object types the untyped pointer was made from an Object*, so it must become an Object*
    // again before the step down to T. Casting straight to T* would give a wrong address where
    // Object isn't at the start of T.
    f.address = [member](void* o) -> void* {
      if constexpr (std::is_base_of_v<Object, T>)
        return &(static_cast<C*>(static_cast<T*>(static_cast<Object*>(o)))->*member);
      else
        return &(static_cast<C*>(static_cast<T*>(o))->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Bounds the int field registered last: data outside [lo, hi] is refused when read.
  TypeBuilder& Range(long long lo, long long hi) {
    // Must directly follow its Field call. A vector<int> field has kind Array and is refused too.
    // Under VLM_REGISTER the exception leaves a static initialiser, which terminates the program.
    if (info_.fields.empty() || info_.fields.back().type->kind != FieldKind::Int)
      throw InvalidOperationError("Range on " + info_.name + " follows no int field");
    info_.fields.back().ranged = true;
    info_.fields.back().minValue = lo;
    info_.fields.back().maxValue = hi;
    return *this;
  }

  template <class F>
  TypeBuilder& Method(const char* name, F fn) {
    MethodInfo m;
    if constexpr (std::is_member_function_pointer_v<F>)
      m = reflect_detail::MakeMethod(name, fn);
    else
      m = reflect_detail::MakeStaticMethod(name, fn);
    // Equal names share one id across types, which lets a derived type's method replace its base's
    // in lookups by id.
    m.id = TypeRegistry::MethodId(name);
    info_.methods.push_back(std::move(m));
    // Growing `methods` may move its entries, so the tables of pointers cached by FindMethod must
    // be rebuilt.
    ++TypeRegistry::version;
    return *this;
  }

  /// The object-graph serialiser may write and read the record (and shared pointers to it).
  TypeBuilder& Serializable() {
    static_assert(!std::is_base_of_v<Object, T>, "only records are serialisable");
    info_.serializable = true;
    return *this;
  }
  /// The record serialises itself: `write` adds named entries, `read` restores a
  /// default-constructed record from them. Makes it serialisable.
  TypeBuilder& SerializeWith(void (*write)(const T&, SerializationInfo&),
                             void (*read)(T&, const SerializationInfo&)) {
    Serializable();
    info_.writeHook = [write](const void* r, SerializationInfo& i) {
      write(*static_cast<const T*>(r), i);
    };
    info_.readHook = [read](void* r, const SerializationInfo& i) { read(*static_cast<T*>(r), i); };
    return *this;
  }
  /// A marker on the class itself.
  TypeBuilder& Marker(const char* marker) {
    info_.markers.emplace_back(marker);
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

namespace reflect_detail {
template <class Base>
const TypeInfo* BaseInfo() {
  if constexpr (std::is_void_v<Base>)
    return nullptr;
  else
    return &TypeInfoOf<Base>();
}
/// BaseInfo, and for a record the step from its address to its base part.
template <class T, class Base>
const TypeInfo* BaseOf() {
  if constexpr (!std::is_void_v<Base> && !std::is_base_of_v<Object, T>)
    TypeInfoOf<T>().toBase = [](void* p) -> void* {
      return static_cast<Base*>(static_cast<T*>(p));
    };
  return BaseInfo<Base>();
}
}  // namespace reflect_detail

// The engine's layers are compiled with VLM_ENGINE_CODE: what they register is engine-provided.
#ifdef VLM_ENGINE_CODE
#define VLM_ENGINE_PROVIDED_ true
#else
#define VLM_ENGINE_PROVIDED_ false
#endif
#define VLM_CAT_(a, b) a##b
#define VLM_CAT(a, b) VLM_CAT_(a, b)
#define VLM_REGISTER(T, Base)                                                                \
  static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, #Base " is not a base"); \
  [[maybe_unused]] static auto VLM_CAT(vlm_registration_, __LINE__) =                        \
      TypeBuilder<T>(#T, reflect_detail::BaseOf<T, Base>(), VLM_ENGINE_PROVIDED_)
