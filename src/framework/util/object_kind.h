#pragma once
// What kind of engine object something is, as the resource and reflection helpers report it.
#include <string>

#include "platform/core/object.h"
#include "platform/reflect/type_info.h"

namespace util_detail {

/// The registered name, or the C++ name for objects made outside a registered factory.
std::string TypeNameOf(const Object* o);
/// Whether o is a `type`; Object and GameObject count although they are not registered bases.
bool IsOfType(const Object* o, const TypeInfo* type);

}  // namespace util_detail
