#pragma once
// Pooler: marks a template as poolable; its copies can go back to a pool and be handed out again
// by PoolMaster instead of being destroyed and made anew.
#include <cstddef>
#include <type_traits>

#include "framework/core/vlm_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/vector3.h"

class Pooler : public VLMBehaviour {
 public:
  /// A copy taken from the pool is left inactive; the caller activates it.
  bool startsInactive = false;
  /// False: this object is always destroyed, never pooled.
  bool usePooling = true;
  /// In its pool, inactive and free to be handed out.
  bool isAvailable = false;

  /// In use: not waiting in a pool.
  bool IsActive() const { return !isAvailable; }

  /// Both go through PoolMaster, so that classes deriving from Pooler which destroy by these
  /// names return poolable objects to their pools.
  virtual void Destroy(Object* thing, float time);
  virtual void Destroy(Object* thing);

  /// A copy of `toInstantiate` (a scene object or a component of one), taken from its pool when
  /// its object carries a Pooler; a component argument gives the same kind of component on the
  /// copy. Anything else is copied plainly (see ResourceExtensions::Instantiate).
  template <class T>
  static T* Instantiate(const T* toInstantiate, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity()) {
    Object* copy = InstantiateObject(toInstantiate, position, rotation);
    if constexpr (std::is_same_v<T, Object>)
      return copy;
    else
      return dynamic_cast<T*>(copy);
  }
  /// Untyped core of Instantiate.
  static Object* InstantiateObject(const Object* toInstantiate, Vector3 position,
                                   Quaternion rotation);

 private:
  friend class PoolMaster;
  // Times the pool handed this copy out again: a delayed removal asked for during one use does
  // not reach into the next.
  int reuses_ = 0;
  // Its pool (the template Pooler's id, 0 for none) and place in it.
  int poolKey_ = 0;
  size_t poolIndex_ = 0;
};
