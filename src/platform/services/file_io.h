#pragma once
// Whole-file reading and writing. Writes are atomic: a crash leaves the old file or the new
// one, never a torn one. Failures return false (and fill `error` when given); nothing throws.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct FileIO {
  /// True for an existing regular file (or a link to one).
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);

  static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out,
                           std::string* error = nullptr);
  static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr);

  /// Writes a temporary file in the same folder, flushes it to disk and renames it over `path`.
  /// The folder must exist.
  static bool WriteAllBytes(const std::string& path, const uint8_t* data, size_t size,
                            std::string* error = nullptr);
  static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data,
                            std::string* error = nullptr);
  static bool WriteAllText(const std::string& path, const std::string& text,
                           std::string* error = nullptr);

  /// Creates the folder and its parents; true when it exists afterwards.
  static bool CreateDirectories(const std::string& path);
  /// Removes a file; true when it is gone afterwards (also when it never existed).
  static bool Delete(const std::string& path);
  /// Renames a file, replacing `to` if it exists.
  static bool Move(const std::string& from, const std::string& to, std::string* error = nullptr);
  /// Moves a damaged file aside for inspection, to `path`.damaged or, when that is taken,
  /// `path`.damaged.1, .2, ... (never over one kept before). Where it went; empty on failure.
  static std::string SetAside(const std::string& path);
  /// Names (not paths) of the regular files in a folder, sorted; empty when it cannot be read.
  static std::vector<std::string> ListFiles(const std::string& dir);
};

/// A file read only where asked: a zeroed buffer of the file's size (whose untouched pages cost
/// nothing) filled in place by small unbuffered reads, for the headers of a large file.
class SparseFile {
 public:
  SparseFile() = default;
  SparseFile(const SparseFile&) = delete;
  SparseFile& operator=(const SparseFile&) = delete;
  ~SparseFile();

  /// False, with `error`, when the file cannot be opened, is empty or has no room.
  bool Open(const std::string& path, std::string* error = nullptr);
  /// Reads `n` bytes at `at` into their place (fewer at the end); false on a short read.
  bool ReadAt(size_t at, size_t n);
  /// Done reading: the file closes, the bytes stay.
  void Close();

  const uint8_t* bytes() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  std::FILE* file_ = nullptr;
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};
