// PNG and JPEG decoding: damaged data gives false, never a bad read.
#include <string>

#include "fuzz_env.h"
#include "platform/services/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  Bitmap image;
  std::string error;
  if (ImageCodec::Decode(data, size, image, &error)) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
      __builtin_trap();
  }
  return 0;
}
