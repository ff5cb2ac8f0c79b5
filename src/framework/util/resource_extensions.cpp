/*
 * Copies template objects into the scene and loads resources, turning the failures it checks for
 * into a log line and a null result. The header's typed templates pass a pointer or type data to
 * these untyped functions and cast the result back. Copying by path loads the template, copies it,
 * then looks up the wanted component.
 */
#include "framework/util/resource_extensions.h"

#include <exception>

#include "framework/util/object_kind.h"
#include "platform/core/errors.h"
#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/scene/resources.h"

using util_detail::IsOfType;
using util_detail::TypeNameOf;

Object* ResourceExtensions::InstantiateObject(const Object* t, Vector3 position,
                                              Quaternion rotation) {
  if (!t) {
    Log::Error("Cannot instaniate 'null'!");
    return nullptr;
  }
  if (auto* go = dynamic_cast<const GameObject*>(t)) return ::Instantiate(go, position, rotation);
  if (auto* c = dynamic_cast<const Component*>(t)) {
    GameObject* copy = ::Instantiate(c->gameObject(), position, rotation);
    // The component's index in the template selects the same slot of the copy, so with two
    // components of one type the matching one comes back: index 2 gives the copy's index 2.
    int idx = c->gameObject()->GetComponentIndex(c);
    if (!copy || idx < 0 || idx >= static_cast<int>(copy->components().size())) return nullptr;
    return copy->components()[idx].get();
  }
  Log::Error("Cannot instantiate an object of type " + TypeNameOf(t));
  return nullptr;
}

GameObject* ResourceExtensions::InstantiateResourceCopy(const std::string& str, Vector3 at,
                                                        Quaternion rot) {
  if (str.empty()) return nullptr;
  try {
    std::string error;
    auto* tpl = dynamic_cast<GameObject*>(Resources::Load(str, &TypeInfoOf<GameObject>(), &error));
    // Thrown to reach the catch below, so load and copy failures share one log format.
    if (!tpl) throw InvalidOperationError(error.empty() ? "not a template object" : error);
    GameObject* copy = ::Instantiate(tpl, at, rot);
    if (!copy) throw InvalidOperationError("the copy failed");
    return copy;
  } catch (const std::exception& e) {
    Log::Error("Error instantiating " + str + ": " + e.what());
    return nullptr;
  }
}

Component* ResourceExtensions::InstantiateAsResource(const std::string& str, const TypeInfo* type,
                                                     Vector3 at, Quaternion rot) {
  GameObject* copy = InstantiateResourceCopy(str, at, rot);
  return copy && type ? copy->GetComponent(type->name) : nullptr;
}

Object* ResourceExtensions::LoadResource(const std::string& str, const TypeInfo* type,
                                         bool silent) {
  auto report = [silent](const std::string& text) {
    if (!silent) Log::Error(text);
  };
  std::string error;
  // Loaded as a plain Object first, so that a failed load and a resource of another type get
  // different messages.
  Object* loaded = Resources::Load(str, &TypeInfoOf<Object>(), &error);
  if (!loaded) {
    report("Could not load " + type->name + " resource at " + str);
    return nullptr;
  }
  if (IsOfType(loaded, type)) return loaded;
  // A component type is looked up on the loaded object and gets no second load; other types are
  // tried again as themselves.
  if (type->isComponent) {
    if (auto* go = dynamic_cast<GameObject*>(loaded)) {
      if (Component* c = go->GetComponent(type->name)) return c;
      report("Loaded resource at " + str + " but it does not have a " + type->name + " component");
      return nullptr;
    }
  } else if (Object* asType = Resources::Load(str, type, &error)) {
    // The same file read as the asked-for type (an image as a sprite, say).
    return asType;
  }
  report(str + " is not a " + type->name + "; it is a " + TypeNameOf(loaded));
  return nullptr;
}
