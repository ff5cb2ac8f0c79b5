/*
 * Reads and writes whole files through POSIX calls, and keeps a partly filled memory image of a
 * large file. Reads gather into a local buffer that reaches the caller only when complete; writes
 * fill a temporary file that then takes the target's name. Successful writes, moves and removals
 * end by calling PageBridge::FilesChanged. SparseFile is used as Open, then ReadAt as often as
 * needed, then Close, with its bytes kept until the next Open or destruction.
 */
#include "platform/services/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/services/page_bridge.h"

namespace fs = std::filesystem;

namespace {
bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; some file systems do not support it, which is harmless.
void SyncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

template <typename Buffer>
bool ReadAll(const std::string& path, Buffer& out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open " + path, errno);
  struct stat st {};
  // Opening a folder for reading succeeds, so the type is checked here; anything but a regular
  // file is reported as EISDIR.
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(error, "cannot read " + path, EISDIR);
  }
  Buffer data;
  // The size is only a hint for reserving: the loop reads until end of file, so a file that grows
  // or reports size 0 still comes in whole.
  if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first because close may overwrite errno.
      int err = errno;
      ::close(fd);
      return Fail(error, "cannot read " + path, err);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  // Assigned only after a complete read, so a failure leaves the caller's buffer as it was.
  out = std::move(data);
  return true;
}
}  // namespace

bool FileIO::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileIO::IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileIO::ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  return ReadAll(path, out, error);
}

bool FileIO::ReadAllText(const std::string& path, std::string& out, std::string* error) {
  return ReadAll(path, out, error);
}

bool FileIO::WriteAllBytes(const std::string& path, const uint8_t* data, size_t size,
                           std::string* error) {
  if (path.empty() || path.back() == '/') return Fail(error, "cannot write '" + path + "'", EINVAL);
  std::string dir = DirOf(path);
  // "saves/a.json" gives "saves/.a.json.tmp-XXXXXX". It must share the target's folder because
  // rename cannot cross file systems.
  std::string tmp = dir + "/." + NameOf(path) + ".tmp-XXXXXX";
  // mkstemp replaces the X's in place, so it needs a writable, null-terminated copy; the final
  // name then goes back into tmp.
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file in " + dir, errno);
  tmp = name.data();
  auto abandon = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(error, what, err);
  };

  // mkstemp makes the file private; keep the old file's mode, or the usual one for a new file.
  struct stat st {};
  // The mask drops the file type bits, and fchmod ignores the umask, so a new file gets 0644.
  mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);

  // write may take fewer bytes than asked, so the loop continues from done; size 0 skips it and
  // yields an empty file.
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + path, errno);
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // content.
  if (::fsync(fd) != 0) return abandon("cannot flush " + path, errno);
  // Does not use abandon, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(error, "cannot close " + path, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(error, "cannot replace " + path, err);
  }
  SyncDir(dir);
  PageBridge::FilesChanged();
  return true;
}

bool FileIO::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data,
                           std::string* error) {
  return WriteAllBytes(path, data.data(), data.size(), error);
}

bool FileIO::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  return WriteAllBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error);
}

bool FileIO::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // This overload reports through ec instead of throwing; ec goes unread because the check below
  // decides.
  fs::create_directories(path, ec);
  return IsDirectory(path);
}

bool FileIO::Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0) {
    PageBridge::FilesChanged();
    return true;
  }
  // A file that was already absent counts as deleted, but sends no change notice.
  return errno == ENOENT;
}

bool FileIO::Move(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Fail(error, "cannot rename " + from + " to " + to, errno);
  SyncDir(DirOf(to));
  PageBridge::FilesChanged();
  return true;
}

std::string FileIO::SetAside(const std::string& path) {
  std::string aside = path + ".damaged";
  // With "a.sav.damaged" taken, the next name tried is "a.sav.damaged.1"; a folder of that name
  // also counts as taken.
  for (int i = 1; Exists(aside) || IsDirectory(aside); ++i)
    aside = path + ".damaged." + std::to_string(i);
  return Move(path, aside) ? aside : "";
}

std::vector<std::string> FileIO::ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // An unreadable folder sets ec and gives an empty list; an error midway ends the loop and keeps
  // the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

SparseFile::~SparseFile() {
  Close();
  std::free(bytes_);
}

bool SparseFile::Open(const std::string& path, std::string* error) {
  // Reopening frees the old buffer, so pointers taken from bytes() before this call are no longer
  // valid.
  Close();
  std::free(bytes_);
  bytes_ = nullptr;
  size_ = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    if (error) *error = "cannot open the file";
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // each read just what it asks for
  // A failed seek or tell gives -1 and leaves by the same exit as an empty file.
  const long end = std::fseek(file_, 0, SEEK_END) == 0 ? std::ftell(file_) : -1;
  if (end <= 0) {
    Close();
    if (error) *error = "the file is empty";
    return false;
  }
  // Bytes not yet read are zero and look like real zeros, so a range must go through ReadAt before
  // its content means anything.
  bytes_ = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(end), 1));
  if (!bytes_) {
    Close();
    if (error) *error = "out of memory";
    return false;
  }
  size_ = static_cast<size_t>(end);
  return true;
}

bool SparseFile::ReadAt(size_t at, size_t n) {
  if (!file_) return false;
  // With size 100, at 90 and n 20, this gives 10. The inner min stops the unsigned subtraction
  // from wrapping when at lies beyond the end.
  n = std::min(n, size_ - std::min(at, size_));
  return std::fseek(file_, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(bytes_ + at, 1, n, file_) == n;
}

void SparseFile::Close() {
  // The null check makes repeated calls harmless, which Open and the destructor rely on.
  if (file_) std::fclose(file_);
  file_ = nullptr;
}
