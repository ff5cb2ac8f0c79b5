/*
 * Looks the string number up in the referenced Translator on every call and keeps no text itself,
 * so the result follows that translator's current table.
 */
#include "framework/core/translatable.h"

#include "platform/core/errors.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Translatable, void)
    .Field("index", &Translatable::index)
    .Field("translator", &Translatable::translator);

std::string Translatable::WithArgs(const Translator::Args& args) const {
  Translator* t = translator.get();
  if (!t) throw NullReferenceError("Translatable " + std::to_string(index) + " has no translator");
  return t->GetString(index, args);
}
