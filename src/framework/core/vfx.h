#pragma once
// Pooler and VFX: the pooled-object base and the visual effect that outlives its parent.
#include "framework/core/vlm_behaviour.h"

class Pooler : public VLMBehaviour {};

class VFX : public Pooler {
 public:
  /// Called when a scene object above this effect is disabled or destroyed.
  virtual void ParentSuiciding();
};
