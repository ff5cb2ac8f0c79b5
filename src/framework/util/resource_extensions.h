#pragma once
// Copies of templates and loading of resources, with the same log texts everywhere.
#include <string>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/type_info.h"

struct ResourceExtensions {
  /// A copy of the template (a scene object or a component's object) at position and rotation.
  /// Logs "Cannot instaniate 'null'!" for a null template.
  template <class T>
  static T* Instantiate(const T* t, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity()) {
    Object* copy = InstantiateObject(t, position, rotation);
    return copy ? dynamic_cast<T*>(copy) : nullptr;
  }
  template <class T>
  static T* Instantiate(const T* t, Quaternion rotation) {
    return Instantiate(t, Vector3::zero(), rotation);
  }
  /// Untyped core of Instantiate: returns the copied GameObject, or for a component template
  /// the matching component of the copy.
  static Object* InstantiateObject(const Object* t, Vector3 position, Quaternion rotation);

  /// Loads the template at `str`, copies it at `at`/`rot` and returns the copy's T (the copy
  /// itself for T = GameObject). Failures log "Error instantiating <path>: <reason>"; a copy
  /// without a T stays in the scene and gives null without a message. An empty path gives null.
  template <class T>
  static T* InstantiateAsResource(const std::string& str, Vector3 at = Vector3::zero(),
                                  Quaternion rot = Quaternion::identity()) {
    GameObject* copy = InstantiateResourceCopy(str, at, rot);
    if constexpr (std::is_same_v<T, GameObject>)
      return copy;
    else
      return copy ? copy->GetComponent<T>() : nullptr;
  }
  /// The copy's component of `type` (registered name lookup, bases included).
  static Component* InstantiateAsResource(const std::string& str, const TypeInfo* type,
                                          Vector3 at = Vector3::zero(),
                                          Quaternion rot = Quaternion::identity());
  /// The untyped core: the live copy, or null (logged as above).
  static GameObject* InstantiateResourceCopy(const std::string& str, Vector3 at, Quaternion rot);

  /// The resource at `str` as a T (for a component T, that component of the template).
  template <class T>
  static T* LoadResource(const std::string& str, bool silent = false) {
    return dynamic_cast<T*>(LoadResource(str, &TypeInfoOf<T>(), silent));
  }
  static Object* LoadResource(const std::string& str, const TypeInfo* type, bool silent = false);
};
