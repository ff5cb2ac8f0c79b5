// Language table files: any bytes are read as a table or refused with the engine's errors.
#include <vector>

#include "framework/core/translator.h"
#include "fuzz_env.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  try {
    Translator::Translation t = Translator::ReadTable(std::vector<uint8_t>(data, data + size));
    // What was read serves strings as any table does.
    (void)Translator::WriteTable(t);
  } catch (const EngineError&) {
    // Refused: damaged, or another record.
  }
  return 0;
}
