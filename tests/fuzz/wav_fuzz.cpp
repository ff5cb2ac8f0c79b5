// WAV files: damaged data gives false with a reason, never a bad read; what is read is sound.
#include <cmath>
#include <string>

#include "fuzz_env.h"
#include "platform/audio/pcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  PcmData pcm;
  std::string error;
  if (Wav::Decode(data, size, pcm, &error)) {
    if (pcm.sampleRate <= 0) __builtin_trap();
    for (float s : pcm.samples)
      if (!std::isfinite(s) || s < -1 || s > 1) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
