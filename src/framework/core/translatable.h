#pragma once
// Translatable: what a component stores in place of a literal text, a string number in the
// tables of a Translator asset (which it references, not owns).
#include <string>

#include "framework/core/translator.h"

struct Translatable {
  int index = -1;
  Ref<Translator> translator;

  /// The text with no arguments. NullReferenceError without a translator.
  operator std::string() const { return ToString(); }
  std::string ToString() const { return WithArgs({}); }
  /// The text with `args` filled in (Translator::GetString).
  std::string WithArgs(const Translator::Args& args) const;
};
