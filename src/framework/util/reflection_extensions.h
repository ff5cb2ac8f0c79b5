#pragma once
// Reflection over the program's registered types: own methods, assignability, numeric types,
// methods by signature, generic calls by name and array fields read and written by index.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/util/index_checks.h"
#include "platform/core/errors.h"
#include "platform/core/message_arg.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

/// Return kind of a by-name method, for signature searches.
enum class MethodReturn { Void, Task };

struct ReflectionExtensions : IndexChecks {
  /// The type itself (not a base) registers a method of that name.
  static bool Implements(const TypeInfo* type, const std::string& method);
  static bool Implements(const Object* thing, const std::string& method);
  static bool IsAssignableTo(const TypeInfo* type, const TypeInfo* test);
  /// Integers of 8 to 64 bits, float, double, long double and optionals of those; not bool or
  /// characters.
  template <class T>
  static constexpr bool IsNumericType() {
    using P = std::remove_cv_t<T>;
    if constexpr (IsOptional<P>::value) {
      return IsNumericType<typename IsOptional<P>::Value>();
    } else {
      return std::is_arithmetic_v<P> && !std::is_same_v<P, bool> && !std::is_same_v<P, char> &&
             !std::is_same_v<P, signed char> && !std::is_same_v<P, wchar_t> &&
             !std::is_same_v<P, char8_t> && !std::is_same_v<P, char16_t> &&
             !std::is_same_v<P, char32_t>;
    }
  }
  /// For a field type: Int, Float and Double.
  static bool IsNumericType(const TypeDesc* type);
  /// Registered methods (own and inherited, an override once) with that return kind and those
  /// parameter kinds; an empty list matches methods without a parameter.
  static std::vector<const MethodInfo*> GetMethodsBySig(const TypeInfo* type,
                                                        MethodReturn returnType,
                                                        const std::vector<ArgKind>& parameterTypes);
  /// GetMethodsBySig with the call signature of Sig, e.g. GetDelegates<void(int)>(type).
  template <class Sig>
  static std::vector<const MethodInfo*> GetDelegates(const TypeInfo* type) {
    return GetDelegatesImpl(type, static_cast<Sig*>(nullptr));
  }
  /// Calls the registered method `methodName<TypeA,TypeB>` (the instantiation for `types`), or
  /// failing that `methodName`, on o with `parameter`. Logs "Couldn't match method <name> on
  /// <type>" and returns an empty Task when there is none. A Task result is returned unstarted.
  static Task CallGenericMethod(Object* o, const std::string& methodName,
                                const MessageArg& parameter,
                                const std::vector<const TypeInfo*>& types);
  /// The same for a method registered on `methodSource` (a shared method, or an instance method
  /// when o is a methodSource); silent when there is none.
  static Task CallGenericExtensionMethod(Object* o, const TypeInfo* methodSource,
                                         const std::string& methodName, const MessageArg& parameter,
                                         const std::vector<const TypeInfo*>& types);
  /// Element `index` of the array held in `field` of `owner`; IndexError outside the array,
  /// TypeConversionError when T is not the element type.
  template <class T>
  static T GetArrayValue(const FieldInfo* field, Object* owner, int index) {
    return GetArrayValueAt<T>(field, static_cast<void*>(owner), index);
  }
  template <class T>
  static T GetArrayValue(const FieldInfo* field, void* recordOwner, int index) {
    return GetArrayValueAt<T>(field, recordOwner, index);
  }
  /// Replaces element `index` with valueIn converted to the element type (numbers convert).
  template <class T>
  static void SetArrayValue(const FieldInfo* field, Object* owner, const T& valueIn, int index) {
    SetArrayElement(field, static_cast<void*>(owner), TypeDescOf<T>(), &valueIn, index);
  }
  template <class T>
  static void SetArrayValue(const FieldInfo* field, void* recordOwner, const T& valueIn,
                            int index) {
    SetArrayElement(field, recordOwner, TypeDescOf<T>(), &valueIn, index);
  }

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
  };
  template <class R, class... A>
  static std::vector<const MethodInfo*> GetDelegatesImpl(const TypeInfo* type, R (*)(A...)) {
    static_assert(sizeof...(A) <= 1, "by-name methods take at most one argument");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Task>,
                  "by-name methods return void or Task");
    std::vector<ArgKind> params{reflect_detail::ArgOf<A>::kind...};
    return GetMethodsBySig(type, std::is_same_v<R, Task> ? MethodReturn::Task : MethodReturn::Void,
                           params);
  }
  /// Address of the element after checks.
  static void* ArrayElement(const FieldInfo* field, void* owner, int index);
  template <class T>
  static T GetArrayValueAt(const FieldInfo* field, void* owner, int index) {
    void* p = ArrayElement(field, owner, index);
    if (field->type->element != TypeDescOf<T>())
      throw TypeConversionError("GetArrayValue: " + field->name + " holds " +
                                field->type->element->cppName + ", not " +
                                TypeDescOf<T>()->cppName);
    return *static_cast<T*>(p);
  }
  static void SetArrayElement(const FieldInfo* field, void* owner, const TypeDesc* valueType,
                              const void* value, int index);
};
