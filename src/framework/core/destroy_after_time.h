#pragma once
// DestroyAfterTime: gives its scene object a lifetime of `time` seconds from each enabling,
// through PoolMaster (so a poolable copy goes back to its pool).
#include "platform/core/component.h"

class DestroyAfterTime : public Behaviour {
 public:
  /// Seconds of scaled time; 0 or less removes the object as soon as it is enabled.
  float time = 0.0f;

  void OnEnable() override;
};
