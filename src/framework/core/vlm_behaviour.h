#pragma once
// VLMBehaviour: the framework's component base. Caches its own transform and rigid bodies on
// creation and, when disabled, lets visual effects below it finish on their own.
#include "platform/core/component.h"

class Transform;
class Rigidbody;
class Rigidbody2D;

class VLMBehaviour : public Behaviour {
 public:
  /// The transform of the component's own scene object.
  Ref<Transform> tx;
  /// The 3D rigid body on the same scene object, or null.
  Ref<Rigidbody> rb;
  /// The 2D rigid body on the same scene object, or null.
  Ref<Rigidbody2D> rb2;

  /// Fills tx, rb and rb2. Overrides call this first.
  void Awake() override;
  /// Calls ParentSuiciding on every VFX of this object and its active descendants.
  void OnDisable() override;
};
