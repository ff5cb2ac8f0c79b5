#pragma once
// Field annotations for the scene editor and the queries its inspector runs on them. The game
// never evaluates them. Annotations can ride on a field as FieldInfo markers
// ("DisplayIf:mode:Keys:false"); the Parse functions read them back.
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/reflect.h"
#include "platform/reflect/type_info.h"

class Object;

/// A button in the inspector that calls a no-argument method of the inspected object.
struct CallFunction {
  std::string function;
  std::string buttonLabel;

  CallFunction() = default;
  explicit CallFunction(std::string function, std::string buttonLabel = {});

  /// Calls the registered method `function` (instance or shared) of onObject with no argument;
  /// nothing for null. A method returning Task is started as a task of onObject. Throws
  /// KeyNotFoundError when the class has no such method, InvalidOperationError when it needs an
  /// argument.
  void Do(Object* onObject) const;
  /// From a marker "CallFunction:method[:label]".
  static std::optional<CallFunction> Parse(const std::string& marker);
};

/// Offers the strings of a string-array member as the choices of a text field.
struct ChooseStringFromList {
  std::string property;
  bool allowAdditions = false;

  ChooseStringFromList() = default;
  explicit ChooseStringFromList(std::string property, bool allowAdditions = false);

  /// The value of the member `property` (instance field or shared member) when it is an array of
  /// strings; otherwise, or for a null object, empty.
  std::vector<std::string> GetList(const Object* onObject) const;
  /// From a marker "ChooseStringFromList:property[:true|false]".
  static std::optional<ChooseStringFromList> Parse(const std::string& marker);
};

/// Shows a field only while another member has a given value.
struct DisplayIf {
  enum class DDIAType { Bool = 0, Enum = 1 };

  DDIAType type = DDIAType::Bool;
  std::string variable;
  bool myBool = false;
  std::string myString;

  DisplayIf() = default;
  /// Shown while the bool member `variable` equals isTrue.
  DisplayIf(std::string variable, bool isTrue);
  /// Shown while (the enum member's value name == isEnumType) == isOrIsNot.
  DisplayIf(std::string variable, std::string isEnumType, bool isOrIsNot);
  // A value name without isOrIsNot would silently turn into the bool form.
  DisplayIf(std::string variable, const char* isEnumType) = delete;

  /// False for a null object or a missing member. Throws TypeConversionError when the member is
  /// not a bool (Bool) or not an enum (Enum).
  bool ShouldDisplay(const Object* onObject) const;
  /// From a marker "DisplayIf:variable:true|false" or "DisplayIf:variable:Value:true|false".
  static std::optional<DisplayIf> Parse(const std::string& marker);
};

/// Marks a string field that holds the resource path of an asset of `type`.
struct ResourceField {
  /// Extension under which template objects are stored.
  static constexpr const char* kTemplateExtension = "prefab";

  const TypeInfo* type = nullptr;
  std::string extension = kTemplateExtension;

  ResourceField() = default;
  explicit ResourceField(const TypeInfo* type, std::string extension = kTemplateExtension);
  /// From a marker "ResourceField:TypeName[:extension]".
  static std::optional<ResourceField> Parse(const std::string& marker);
};

/// Base of records the editor shows as a fold-out.
struct InspectorHelper {
  bool inspectorOpen = true;
  /// Display name and key of the record.
  std::string name;
};

/// Empty marker.
struct InspectorLabel {};

/// Shared (static) members readable by name. The type registry lists instance fields only, so
/// a class whose shared member an annotation names registers it here, beside its registration:
///   SharedMembers::Add<Menu>("choices", &Menu::choices);
struct SharedMembers {
  struct Entry {
    const TypeInfo* owner = nullptr;
    std::string name;
    void* address = nullptr;
    const TypeDesc* type = nullptr;
  };
  template <class T, class M>
  static void Add(const char* name, M* address);
  /// Searches `type` and its bases; nullptr when there is no such member.
  static const Entry* Find(const TypeInfo* type, const std::string& name);
  static void Add(Entry e);
};

template <class T, class M>
void SharedMembers::Add(const char* name, M* address) {
  Add(Entry{&TypeInfoOf<T>(), name, address, TypeDescOf<M>()});
}
