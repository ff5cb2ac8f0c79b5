/*
 * Looks up registered methods, invokes them by name, and writes into array fields whose element
 * type is known only at run time. Both call paths let FindGeneric pick an entry and InvokeOrThrow
 * run it and hand back its Task. SetArrayElement takes a checked address from ArrayElement, then
 * chooses a way to store the value from the two types. A method that is not found yields an empty
 * Task, while a failed invocation or an impossible conversion throws.
 */
#include "framework/util/reflection_extensions.h"

#include <algorithm>

#include "framework/util/object_kind.h"
#include "platform/core/log.h"

using util_detail::IsOfType;
using util_detail::TypeNameOf;

namespace {

bool IsNumericKind(FieldKind k) {
  return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Double;
}

// The default branch reads a double, so the kind must have passed IsNumericKind first; the same
// holds for WriteNumber.
double ReadNumber(const TypeDesc* d, const void* p) {
  switch (d->kind) {
    case FieldKind::Int: return *static_cast<const int*>(p);
    case FieldKind::Float: return *static_cast<const float*>(p);
    default: return *static_cast<const double*>(p);
  }
}

void WriteNumber(const TypeDesc* d, void* p, double v) {
  switch (d->kind) {
    // The cast drops the fraction towards zero: 2.9 is stored as 2 and -2.9 as -2.
    case FieldKind::Int: *static_cast<int*>(p) = static_cast<int>(v); break;
    case FieldKind::Float: *static_cast<float*>(p) = static_cast<float>(v); break;
    default: *static_cast<double*>(p) = v; break;
  }
}

// This text is the lookup key for an instantiation, so it must match the registered name exactly,
// with no space after a comma: Get with types A and B gives Get<A,B>. A null type is spelled void.
std::string GenericName(const std::string& methodName, const std::vector<const TypeInfo*>& types) {
  if (types.empty()) return methodName;
  std::string s = methodName + "<";
  for (size_t i = 0; i < types.size(); ++i) {
    if (i) s += ",";
    s += types[i] ? types[i]->name : std::string("void");
  }
  return s + ">";
}

/// The instantiation for `types` when registered, else the plain name.
const MethodInfo* FindGeneric(const TypeInfo* t, const std::string& methodName,
                              const std::vector<const TypeInfo*>& types) {
  if (!t) return nullptr;
  if (!types.empty())
    if (const MethodInfo* m = t->FindMethod(GenericName(methodName, types))) return m;
  return t->FindMethod(methodName);
}

Task InvokeOrThrow(const MethodInfo* m, Object* self, const MessageArg& arg) {
  Task task;
  std::string error;
  // A false return becomes an exception carrying the text that invoke left in error.
  if (!m->invoke(self, arg, &task, &error)) throw InvalidOperationError(error);
  return task;
}

}  // namespace

bool ReflectionExtensions::Implements(const TypeInfo* type, const std::string& method) {
  if (!type) return false;
  // Only the type's own list is read; unlike GetMethodsBySig, this does not climb to the base
  // types.
  for (const MethodInfo& m : type->methods)
    if (m.name == method) return true;
  return false;
}

bool ReflectionExtensions::Implements(const Object* thing, const std::string& method) {
  return thing && Implements(thing->GetTypeInfo(), method);
}

bool ReflectionExtensions::IsAssignableTo(const TypeInfo* type, const TypeInfo* test) {
  return type && test && type->IsA(test);
}

bool ReflectionExtensions::IsNumericType(const TypeDesc* type) {
  return type && IsNumericKind(type->kind);
}

std::vector<const MethodInfo*> ReflectionExtensions::GetMethodsBySig(
    const TypeInfo* type, MethodReturn returnType, const std::vector<ArgKind>& parameterTypes) {
  std::vector<const MethodInfo*> out;
  // An entry holds a single parameter kind, so a request for two or more parameters can match
  // nothing.
  if (!type || parameterTypes.size() > 1) return out;
  ArgKind param = parameterTypes.empty() ? ArgKind::None : parameterTypes[0];
  std::vector<std::string> seen;
  for (const TypeInfo* t = type; t; t = t->base)
    for (const MethodInfo& m : t->methods) {
      // Most derived first: an override hides its base's entry.
      if (std::find(seen.begin(), seen.end(), m.name) != seen.end()) continue;
      // The name is recorded before the signature is compared, so a derived method with a
      // different signature still hides the base's entry.
      seen.push_back(m.name);
      if (m.returnsTask == (returnType == MethodReturn::Task) && m.param == param)
        out.push_back(&m);
    }
  return out;
}

Task ReflectionExtensions::CallGenericMethod(Object* o, const std::string& methodName,
                                             const MessageArg& parameter,
                                             const std::vector<const TypeInfo*>& types) {
  if (!o) throw NullReferenceError("CallGenericMethod on a null object");
  const MethodInfo* m = FindGeneric(o->GetTypeInfo(), methodName, types);
  if (!m) {
    Log::Error("Couldn't match method " + methodName + " on " + TypeNameOf(o));
    return Task();
  }
  return InvokeOrThrow(m, m->isStatic ? nullptr : o, parameter);
}

Task ReflectionExtensions::CallGenericExtensionMethod(Object* o, const TypeInfo* methodSource,
                                                      const std::string& methodName,
                                                      const MessageArg& parameter,
                                                      const std::vector<const TypeInfo*>& types) {
  const MethodInfo* m = FindGeneric(methodSource, methodName, types);
  if (!m) return Task();
  if (m->isStatic) return InvokeOrThrow(m, nullptr, parameter);
  // An instance method needs an object of the type it was looked up on. methodSource cannot be
  // null here, because FindGeneric finds nothing for a null type.
  if (!o || !IsOfType(o, methodSource))
    throw InvalidOperationError(methodName + " of " + methodSource->name + " needs a " +
                                methodSource->name + " to call it on");
  return InvokeOrThrow(m, o, parameter);
}

void* ReflectionExtensions::ArrayElement(const FieldInfo* field, void* owner, int index) {
  if (!field || !owner) throw NullReferenceError("array field or owner is null");
  if (field->type->kind != FieldKind::Array)
    throw TypeConversionError(field->name + " is not an array");
  void* arr = field->address(owner);
  size_t n = field->type->arraySize(arr);
  // The check comes before the cast to size_t below, which would turn -1 into a huge position.
  CheckIndex(index, n);
  void* p = field->type->arrayAt(arr, static_cast<size_t>(index));
  if (!p) throw TypeConversionError(field->name + " has no addressable elements");
  return p;
}

void ReflectionExtensions::SetArrayElement(const FieldInfo* field, void* owner,
                                           const TypeDesc* valueType, const void* value,
                                           int index) {
  void* p = ArrayElement(field, owner, index);
  const TypeDesc* element = field->type->element;
  // The same descriptor on both sides means the same type, so the element's own assign can copy
  // the value. Differing types fall through to the conversions.
  if (valueType == element && element->assign) {
    element->assign(p, value);
  } else if (IsNumericKind(valueType->kind) && IsNumericKind(element->kind)) {
    // A double holds every 32-bit int and float exactly, so only the final write can lose
    // anything: a float 2.5 put in an int array is stored as 2.
    WriteNumber(element, p, ReadNumber(valueType, value));
  } else if (valueType->kind == FieldKind::Int && element->kind == FieldKind::Enum) {
    // Enum elements accept an int as well as their own type; a float or double is refused below.
    element->enumSet(p, *static_cast<const int*>(value));
  } else {
    throw TypeConversionError("cannot store a " + valueType->cppName + " in " + field->name +
                              ", an array of " + element->cppName);
  }
}
