#pragma once
// Digest: FNV-1a over raw bytes. Assets with public fields compare digests to notice changes,
// whoever made them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Digest {
  uint64_t h = 1469598103934665603ull;

  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  /// A value without padding bytes (floats, pointers, vectors of floats).
  template <class T>
  void Pod(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Str(const std::string& s) {
    Pod(s.size());
    Bytes(s.data(), s.size());
  }
  template <class T>
  void Vec(const std::vector<T>& v) {
    Pod(v.size());
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
};
