#pragma once
// Enums with their names, written once (include platform/reflect/reflect.h to use it):
//
//   VLM_ENUM(Type, Simple, Sliced, Tiled = 5, Filled);
//
// declares `enum class Type { Simple, Sliced, Tiled = 5, Filled }`, at namespace scope or inside
// a class, and names its values for scene files, by-name lookups and TypeRegistry::Enums().
#include <concepts>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>

#include "platform/reflect/type_info.h"

template <class T>
const TypeDesc* TypeDescOf();

namespace reflect_detail {

/// True for an enum declared with VLM_ENUM (its names are found through the enum's own scope).
template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
  { VlmEnumInfo(e) } -> std::same_as<const EnumInfo&>;
};

/// An item of VLM_ENUM's list: "B = 3" reads as (the value of) B.
template <class E>
struct EnumValue {
  E value;
  EnumValue(E v) : value(v) {}
  template <class T>
  const EnumValue& operator=(const T&) const {
    return *this;
  }
  operator int() const { return static_cast<int>(value); }
};

/// `holder` is the struct VLM_ENUM makes, `list` the items as written, `values` theirs.
EnumInfo MakeEnumInfo(const std::type_info& holder, const char* name, const char* list,
                      std::initializer_list<int> values);
/// Adds an enum to TypeRegistry::Enums() (during static initialisation).
bool ListEnum(const TypeDesc* (*desc)());

}  // namespace reflect_detail

/// The names of an enum declared with VLM_ENUM.
template <class E>
const EnumInfo& EnumInfoOf() {
  static_assert(reflect_detail::HasEnumNames<E>, "declare the enum with VLM_ENUM to name it");
  return VlmEnumInfo(E{});
}

// VLM_FOR_EACH_(m, x, a, b, c) is m(x, a), m(x, b), m(x, c), for up to 256 items.
#define VLM_PARENS_ ()
#define VLM_EXPAND_(...) VLM_EXPAND3_(VLM_EXPAND3_(VLM_EXPAND3_(VLM_EXPAND3_(__VA_ARGS__))))
#define VLM_EXPAND3_(...) VLM_EXPAND2_(VLM_EXPAND2_(VLM_EXPAND2_(VLM_EXPAND2_(__VA_ARGS__))))
#define VLM_EXPAND2_(...) VLM_EXPAND1_(VLM_EXPAND1_(VLM_EXPAND1_(VLM_EXPAND1_(__VA_ARGS__))))
#define VLM_EXPAND1_(...) __VA_ARGS__
#define VLM_FOR_EACH_(m, x, ...) __VA_OPT__(VLM_EXPAND_(VLM_FOR_EACH_STEP_(m, x, __VA_ARGS__)))
#define VLM_FOR_EACH_STEP_(m, x, a, ...) \
  m(x, a) __VA_OPT__(, VLM_FOR_EACH_AGAIN_ VLM_PARENS_(m, x, __VA_ARGS__))
#define VLM_FOR_EACH_AGAIN_() VLM_FOR_EACH_STEP_
#define VLM_ENUM_VALUE_(E, item) ((::reflect_detail::EnumValue<E>)E::item)

// The enum is declared inside a struct of its own and `Name` is an alias of it: the struct's
// friend, which holds the names, is then found from the enum whether or not it is in a class.
#define VLM_ENUM(Name, ...)                                                                    \
  struct Name##_EnumNames {                                                                    \
    enum class Name { __VA_ARGS__ };                                                           \
    static const EnumInfo& Info() {                                                            \
      static const EnumInfo info =                                                             \
          ::reflect_detail::MakeEnumInfo(typeid(Name##_EnumNames), #Name, #__VA_ARGS__,        \
                                         {VLM_FOR_EACH_(VLM_ENUM_VALUE_, Name, __VA_ARGS__)}); \
      return info;                                                                             \
    }                                                                                          \
    friend const EnumInfo& VlmEnumInfo(Name) { return Info(); }                                \
    static inline const bool listed = ::reflect_detail::ListEnum(&TypeDescOf<Name>);           \
  };                                                                                           \
  using Name = Name##_EnumNames::Name
