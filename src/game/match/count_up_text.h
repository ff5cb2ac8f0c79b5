#pragma once
// CountUpText: on a Text that shows a whole number (the total): when something writes a larger
// number into it, the text counts up to it a step at a time instead of jumping. A smaller
// number (a new innings) shows at once.
#include <string>

#include "platform/core/component.h"

class Text;

class CountUpText : public Behaviour {
 public:
  /// Whole numbers shown per second while counting.
  float rate = 14;

  /// The number being counted to, and the one on show.
  int target() const { return target_; }
  int shown() const { return shown_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Text> text_;
  std::string written_;
  int target_ = 0;
  int shown_ = 0;
  float carry_ = 0;
};
