// The readable language sources: any text is read as a table or refused with the file and line,
// and a table that was read is compared with itself and with the English one as the build does.
#include <string>

#include "lang_tables/source_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const lang_tables::SourceTable english = [] {
    lang_tables::SourceTable t;
    t.strings = {std::string("Quick Match"), std::nullopt, std::string("{0} of {1}")};
    t.names = {"quickMatch", "", "ballsOf"};
    return t;
  }();
  lang_tables::SourceTable t;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!lang_tables::ParseSourceTable(text, "fuzz.txt", t, &error)) {
    if (error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();  // a refusal names where
    return 0;
  }
  if (!lang_tables::SameEntries(t, t, "fuzz.txt", &error)) __builtin_trap();
  (void)lang_tables::SameEntries(english, t, "fuzz.txt", &error);
  for (size_t n = 0; n < t.names.size(); ++n)
    if (!t.names[n].empty() && t.NumberOf(t.names[n]) != static_cast<int>(n)) __builtin_trap();
  return 0;
}
