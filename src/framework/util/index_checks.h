#pragma once
// Index checks shared by the utility library's topics, so that every index failure reads the same.
#include <cstddef>
#include <string>

#include "platform/core/errors.h"

struct IndexChecks {
  /// "<index> is out of range of array of size <length>".
  static std::string OutOfRange(long long index, size_t length) {
    return std::to_string(index) + " is out of range of array of size " + std::to_string(length);
  }

 protected:
  static void CheckIndex(long long index, size_t length) {
    if (index < 0 || index >= static_cast<long long>(length))
      throw IndexError(OutOfRange(index, length));
  }
};
