#pragma once
// Initialises the social SDK and reports the app's activation to it. One instance for the
// whole run; it survives scene loads, and a later copy removes its whole scene object.
#include "platform/core/component.h"
#include "platform/core/object.h"

class FacebookManager : public MonoBehaviour {
 public:
  static Ref<FacebookManager> instance;

  void Awake() override;
  void Start() override;
  /// Initialisation complete: logs and reports the activation.
  void OnInitFacebook();

 private:
  void OnHideUnity(bool hide);
};
