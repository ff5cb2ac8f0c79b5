/*
 * Turns WAV bytes into mono float samples and back, and holds a clip's samples until somebody
 * wants them. Inspect walks the chunks and fills a WavInfo. DecodeSamples then trusts that
 * description without further bounds checks, so it must get the same bytes Inspect accepted.
 * ClipSamples defers the decoding to the first pcm() call, reading the file first when only its
 * path was given. From then on pcm_ holds the result and the WAV bytes are released, with mutex_
 * guarding both.
 */
#include "platform/audio/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"

namespace {

// Puts the little-endian bytes together by shifts, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 in hex gives 68 + 172 * 256 = 44100.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Fail(std::string* error, const std::string& where, const std::string& why) {
  if (error) *error = where.empty() ? why : where + ": " + why;
  return false;
}

// One sample of `bits` bits at p, as -1..1.
float SampleAt(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    uint32_t u = U32(p);
    float f;
    std::memcpy(&f, &u, 4);
    // A NaN would spread through the channel sum in DecodeSamples, so values that are not finite
    // become silence.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127 / 128.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word so that their sign bit lands in bit 31. FF FF FF
      // becomes -256, and dividing by 2^31 gives -1 / 8388608, one 24-bit step below zero.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                       static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24);
      return static_cast<float>(v / 2147483648.0);
    }
    default: return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
  }
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool Wav::Inspect(const uint8_t* bytes, size_t size, WavInfo& info, std::string* error,
                  const std::string& where) {
  // The length is tested first, so the comparisons never read past a short buffer. The size field
  // in the RIFF header is not consulted; the chunk walk is bounded by the real size.
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail(error, where, "not a WAV file (no RIFF/WAVE header)");
  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = bytes + at;
    uint32_t len = U32(chunk + 4);
    size_t body = at + 8;
    // The loop condition keeps body within size, so the subtraction cannot wrap, whereas body +
    // len could where size_t has 32 bits.
    if (len > size - body) {
      // A data chunk cut short is damage, not a shorter sound.
      return Fail(error, where,
                  "the '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                      "' chunk at byte " + std::to_string(at) + " runs past the end of the file");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len < 16) return Fail(error, where, "the format chunk is too short");
      format = U16(bytes + body);
      channels = U16(bytes + body + 2);
      rate = U32(bytes + body + 4);
      bits = U16(bytes + body + 14);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format's first two bytes.
      if (format == 0xFFFE && len >= 26) format = U16(bytes + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes + body;
      dataSize = len;
    }
    // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte, so the walk
    // moves on by 6. A pad byte missing at the end of the file only ends the loop.
    at = body + len + (len & 1);
  }
  if (!haveFormat) return Fail(error, where, "no format chunk");
  if (!data) return Fail(error, where, "no data chunk");
  bool isFloat = format == 3;
  if (format != 1 && !isFloat)
    return Fail(error, where, "format " + std::to_string(format) + " is not PCM or float");
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return Fail(error, where, std::to_string(bits) + "-bit samples are not supported");
  if (channels < 1 || channels > 8)
    return Fail(error, where, std::to_string(channels) + " channels are not supported");
  if (rate < 1000 || rate > 384000)
    return Fail(error, where, "a sample rate of " + std::to_string(rate) + " Hz is not supported");
  const size_t frameBytes = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
  // The checks above leave at least 8 bits and one channel, so frameBytes is never zero here.
  if (dataSize % frameBytes != 0)
    return Fail(error, where,
                "the data chunk holds " + std::to_string(dataSize) +
                    " bytes, not a whole number of " + std::to_string(frameBytes) + "-byte frames");
  // Filled in only after every check has passed, so a refused file leaves the caller's info
  // untouched.
  info.sampleRate = static_cast<int>(rate);
  info.frames = dataSize / frameBytes;
  info.channels = channels;
  info.bits = bits;
  info.isFloat = isFloat;
  info.dataOffset = static_cast<size_t>(data - bytes);
  return true;
}

void Wav::DecodeSamples(const uint8_t* bytes, const WavInfo& info, PcmData& out) {
  const uint8_t* data = bytes + info.dataOffset;
  const int bits = info.bits, channels = info.channels;
  const size_t frameBytes = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
  PcmData pcm;
  pcm.sampleRate = info.sampleRate;
  pcm.samples.resize(info.frames);
  // Channels are averaged, not just added, which keeps the mix within -1..1: a frame of 0.5 and
  // -0.25 becomes 0.125. With 16-bit stereo, frame 3 starts at byte 12 and its second channel at
  // byte 14.
  for (size_t f = 0; f < info.frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c)
      sum +=
          SampleAt(data + f * frameBytes + static_cast<size_t>(c * bits / 8), bits, info.isFloat);
    pcm.samples[f] = sum / static_cast<float>(channels);
  }
  out = std::move(pcm);
}

bool Wav::Decode(const uint8_t* bytes, size_t size, PcmData& out, std::string* error,
                 const std::string& where) {
  WavInfo info;
  if (!Inspect(bytes, size, info, error, where)) return false;
  DecodeSamples(bytes, info, out);
  return true;
}

std::vector<uint8_t> Wav::Encode(const PcmData& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 44 header bytes less 8, plus the samples.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(pcm.sampleRate));
  // Bytes per second, at two bytes for each mono frame.
  Put32(b, static_cast<uint32_t>(pcm.sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float s : pcm.samples) {
    float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1 inside int16_t, where 32768 would overflow. Reading divides by
    // 32768, so a full-scale sample comes back as 32767 / 32768.
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return b;
}

// The parameter has been moved from by the time the body runs, so the body looks at pcm_. A null
// pointer leaves rate and length at zero, and pcm() then makes an empty sound.
ClipSamples::ClipSamples(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {
  if (pcm_) {
    rate_ = pcm_->sampleRate;
    frames_ = pcm_->samples.size();
  }
}

ClipSamples::ClipSamples(std::vector<uint8_t> wav, const WavInfo& info)
    : rate_(info.sampleRate), frames_(info.frames), wav_(std::move(wav)), info_(info) {}

ClipSamples::ClipSamples(std::string path, size_t size, const WavInfo& info)
    : rate_(info.sampleRate),
      frames_(info.frames),
      info_(info),
      path_(std::move(path)),
      size_(size) {}

bool ClipSamples::decoded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pcm_ != nullptr;
}

// The lock is held through reading and decoding, so threads that ask at the same time wait and
// share one result.
std::shared_ptr<const PcmData> ClipSamples::pcm() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!pcm_) {
    auto pcm = std::make_shared<PcmData>();
    if (!path_.empty() && wav_.empty()) ReadFile();
    if (!wav_.empty()) {
      Wav::DecodeSamples(wav_.data(), info_, *pcm);
    } else {
      // ReadFile leaves wav_ empty when it fails; silence of the promised length keeps frames()
      // and seconds() true.
      pcm->sampleRate = rate_;
      pcm->samples.assign(frames_, 0.0f);
    }
    pcm_ = std::move(pcm);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(wav_);
  }
  return pcm_;
}

// Writes wav_ without locking, so the caller must hold mutex_, as pcm() does.
void ClipSamples::ReadFile() const {
  std::vector<uint8_t> bytes;
  std::string why;
  WavInfo now;
  if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
    bytes.resize(size_ + 1);  // one more, to see that it has not grown
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // info_ is what DecodeSamples will use for offsets and lengths, so the file must still have
    // that layout. A wrong size skips Inspect and leaves why empty, which selects the general
    // message below.
    if (bytes.size() != size_ || !Wav::Inspect(bytes.data(), bytes.size(), now, &why) ||
        now.dataOffset != info_.dataOffset || now.frames != info_.frames ||
        now.bits != info_.bits || now.channels != info_.channels || now.isFloat != info_.isFloat)
      why = why.empty() ? "it changed since it was loaded" : why;
  } else {
    why = "it can no longer be opened";
  }
  if (!why.empty()) {
    Log::Warning(path_ + ": the sound is silent: " + why);
    return;
  }
  wav_ = std::move(bytes);
}
