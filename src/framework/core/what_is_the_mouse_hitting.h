#pragma once
// WhatIsTheMouseHitting: a debugging aid that logs every collider under a mouse click.
#include "platform/core/component.h"
#include "platform/core/object.h"

class Camera;

class WhatIsTheMouseHitting : public Behaviour {
 public:
  /// The camera the ray starts from; empty: the main camera, remembered here.
  Ref<Camera> from;

  void Update() override;
};
