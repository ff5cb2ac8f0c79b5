#pragma once
// PCM sound data and the WAV files that hold it. Samples are mono floats from -1 to 1; a stereo
// file is mixed down to mono as it is read, since every sound of the game is placed centrally.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct PcmData {
  int sampleRate = 44100;
  std::vector<float> samples;

  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

/// What a WAV file's chunks say about its samples.
struct WavInfo {
  int sampleRate = 0;
  size_t frames = 0;
  int channels = 0;
  int bits = 0;
  bool isFloat = false;
  size_t dataOffset = 0;  ///< where the samples start in the file
};

struct Wav {
  /// Reads a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits, or 32-bit float, any number of
  /// channels. False, with the reason in *error (after "`where`: " when given), for anything
  /// damaged or unsupported; `out` is then left as it was.
  static bool Decode(const uint8_t* bytes, size_t size, PcmData& out, std::string* error,
                     const std::string& where = "");
  /// Checks everything Decode checks without converting a sample: a file it accepts decodes.
  static bool Inspect(const uint8_t* bytes, size_t size, WavInfo& info, std::string* error,
                      const std::string& where = "");
  /// The samples of a file Inspect accepted with `info`.
  static void DecodeSamples(const uint8_t* bytes, const WavInfo& info, PcmData& out);
  /// 16-bit mono PCM; samples outside -1..1 are clamped.
  static std::vector<uint8_t> Encode(const PcmData& pcm);
};

/// A sound's samples, shared by its clip and the voices playing it. Those of a WAV file are
/// decoded when first wanted: a sound nobody hears (the silent device) costs its file's bytes.
class ClipSamples {
 public:
  explicit ClipSamples(std::shared_ptr<const PcmData> pcm);
  /// `wav` is a file Wav::Inspect accepted with `info`.
  ClipSamples(std::vector<uint8_t> wav, const WavInfo& info);
  /// The WAV file at `path`, of `size` bytes, whose chunks Wav::Inspect accepted with `info`:
  /// read when first decoded. Should it be gone or changed by then, the clip is silence of its
  /// length (and says so in the log).
  ClipSamples(std::string path, size_t size, const WavInfo& info);

  int sampleRate() const { return rate_; }
  size_t frames() const { return frames_; }
  double seconds() const { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0; }
  bool decoded() const;
  /// The samples, decoded on the first call (from any thread).
  std::shared_ptr<const PcmData> pcm() const;

 private:
  int rate_ = 0;
  size_t frames_ = 0;
  mutable std::mutex mutex_;
  mutable std::vector<uint8_t> wav_;  // let go once decoded
  WavInfo info_;
  std::string path_;  // read when decoded, when wav_ was never held
  size_t size_ = 0;
  mutable std::shared_ptr<const PcmData> pcm_;

  void ReadFile() const;
};
