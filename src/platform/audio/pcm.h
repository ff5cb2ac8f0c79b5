#pragma once
// PCM sound data and the WAV files that hold it. Samples are mono floats from -1 to 1; a stereo
// file is mixed down to mono as it is read, since every sound of the game is placed centrally.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PcmData {
  int sampleRate = 44100;
  std::vector<float> samples;

  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

struct Wav {
  /// Reads a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits, or 32-bit float, any number of
  /// channels. False, with the reason in *error (after "`where`: " when given), for anything
  /// damaged or unsupported; `out` is then left as it was.
  static bool Decode(const uint8_t* bytes, size_t size, PcmData& out, std::string* error,
                     const std::string& where = "");
  /// 16-bit mono PCM; samples outside -1..1 are clamped.
  static std::vector<uint8_t> Encode(const PcmData& pcm);
};
