#pragma once
// TranslatedText: keeps the text on its own scene object (a UI text or a 3D text mesh) equal to
// `value` with `args` in the current language: written when enabled and again after every
// language change while enabled, so a menu switches language in place.
#include <string>
#include <vector>

#include "framework/core/translatable.h"
#include "framework/render/ui_or_3d_text.h"
#include "platform/core/component.h"

class TranslatedText : public Behaviour {
 public:
  Translatable value;
  /// Filled into the text's placeholders in order.
  std::vector<std::string> args;

  /// Sets the arguments and writes the text again.
  void SetArgs(std::vector<std::string> a);
  /// Writes the text now (nothing without a text on the object).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  UIor3DText target_;
};
