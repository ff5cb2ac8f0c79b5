// Base64: any text decodes or is refused with FormatError; what decodes encodes to the same
// text, and any bytes encode to a text that decodes to them.
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "platform/services/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  const std::string text = fuzz::Text(data, size);
  try {
    std::vector<uint8_t> decoded = Base64::Decode(text);
    if (Base64::Encode(decoded) != text) __builtin_trap();
  } catch (const FormatError&) {
  }
  if (Base64::Decode(Base64::Encode(data, size)) != std::vector<uint8_t>(data, data + size))
    __builtin_trap();
  return 0;
}
