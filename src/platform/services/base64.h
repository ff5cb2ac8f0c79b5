#pragma once
// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/errors.h"

/// Text that is not base64.
struct FormatError : EngineError {
  using EngineError::EngineError;
};

struct Base64 {
  static std::string Encode(const uint8_t* data, size_t size);
  static std::string Encode(const std::vector<uint8_t>& data) {
    return Encode(data.data(), data.size());
  }
  /// Only the canonical form is read: a length that is a multiple of 4, nothing outside the
  /// alphabet, padding only at the end and zero bits under it. Anything else raises FormatError.
  static std::vector<uint8_t> Decode(const std::string& text);
};
