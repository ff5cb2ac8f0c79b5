#pragma once
// VFX: a poolable visual effect. When the object it hangs under goes away it detaches, keeping
// its place in the world, and is got rid of destroyAfterTime seconds later.
#include "framework/core/pooler.h"

class VFX : public Pooler {
 public:
  /// Seconds the effect lives once its countdown starts.
  float destroyAfterTime = 1.0f;
  /// Start the countdown each time the effect is enabled.
  bool beginCountdownOnEnable = false;

  VFX() { usePooling = true; }

  void OnEnable() override;
  /// The parent is going away: detach (keeping the world placement) and finish on the timer.
  virtual void ParentSuiciding();
};
