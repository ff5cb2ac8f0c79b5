#pragma once
// Decoding PNG and JPEG into RGBA pixels and encoding RGBA pixels as PNG.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Eight-bit RGBA pixels, rows top to bottom, `width * height * 4` bytes.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct ImageCodec {
  /// What the header and, for a PNG, the chunk layout say, before any pixel is decoded.
  struct Info {
    int width = 0, height = 0;
    bool png = false;
    /// A PNG whose chunks are all whole, through the closing one: a cut file is caught here,
    /// so what is left to fail in decoding is damage inside the compressed data.
    bool wholePng = false;
  };
  /// Checks the signature, the header's size against the limits and a PNG's chunk layout, as
  /// Decode does first; false with the same reasons.
  static bool Inspect(const uint8_t* data, size_t size, Info& info, std::string* error = nullptr);
  /// Decodes PNG or JPEG bytes. Damaged, truncated or oversized data gives false and, when
  /// `error` is given, a short reason; `out` is left as it was.
  static bool Decode(const uint8_t* data, size_t size, Bitmap& out, std::string* error = nullptr);
  /// Decodes and hands the decoder's own pixels (`width * height * 4` bytes, rows top to
  /// bottom) to `take`, which copies what it keeps: one decoded copy exists at a time.
  using PixelSink = std::function<void(int width, int height, const uint8_t* rgba)>;
  static bool Decode(const uint8_t* data, size_t size, const PixelSink& take,
                     std::string* error = nullptr);
  static bool LoadFile(const std::string& path, Bitmap& out, std::string* error = nullptr);
  /// False when the image is empty or its pixel buffer does not match its size.
  static bool EncodePng(const Bitmap& image, std::vector<uint8_t>& out);
  /// Encodes and writes atomically.
  static bool SavePng(const std::string& path, const Bitmap& image);

  /// Largest width or height accepted when decoding, and largest pixel count (game art is at
  /// most 4096 x 4096): checked from the header, before any pixel memory is taken.
  static constexpr int kMaxDimension = 16384;
  static constexpr long long kMaxPixels = 4096LL * 4096;
};
