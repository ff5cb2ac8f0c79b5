#pragma once
// Decoding PNG and JPEG into RGBA pixels and encoding RGBA pixels as PNG.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Eight-bit RGBA pixels, rows top to bottom, `width * height * 4` bytes.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct ImageCodec {
  /// Decodes PNG or JPEG bytes. Damaged, truncated or oversized data gives false and, when
  /// `error` is given, a short reason; `out` is left as it was.
  static bool Decode(const uint8_t* data, size_t size, Bitmap& out, std::string* error = nullptr);
  static bool LoadFile(const std::string& path, Bitmap& out, std::string* error = nullptr);
  /// False when the image is empty or its pixel buffer does not match its size.
  static bool EncodePng(const Bitmap& image, std::vector<uint8_t>& out);
  /// Encodes and writes atomically.
  static bool SavePng(const std::string& path, const Bitmap& image);

  /// Largest width or height accepted when decoding.
  static constexpr int kMaxDimension = 16384;
};
