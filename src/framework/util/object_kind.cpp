/*
 * Names an engine object and tests its type. Both functions recognise GameObject by dynamic_cast,
 * prefer the object's own type info otherwise, and fall back on its C++ typeid when it has none.
 */
#include "framework/util/object_kind.h"

#include <typeindex>

#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"

namespace util_detail {

std::string TypeNameOf(const Object* o) {
  if (dynamic_cast<const GameObject*>(o)) return "GameObject";
  if (o->GetTypeInfo()) return o->GetTypeName();
  return DemangledTypeName(typeid(*o).name());
}

bool IsOfType(const Object* o, const TypeInfo* type) {
  if (type == &TypeInfoOf<Object>()) return true;
  if (type == &TypeInfoOf<GameObject>()) return dynamic_cast<const GameObject*>(o) != nullptr;
  const TypeInfo* t = o->GetTypeInfo();
  if (!t) t = TypeRegistry::Find(std::type_index(typeid(*o)));
  return t && t->IsA(type);
}

}  // namespace util_detail
