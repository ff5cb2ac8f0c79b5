#pragma once
// SwingButton: a swing button standing in the field. Its VlmUIButton shows the press; the
// press itself swings, at once, by sending `swing` ("SwingLeft" or "SwingRight") to the match.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class VlmUIButton;

class SwingButton : public Behaviour {
 public:
  std::string swing;

  void Start() override;
  void OnDestroy() override;

 private:
  Ref<VlmUIButton> button_;
};
