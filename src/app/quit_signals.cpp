/*
 * Turns SIGTERM, SIGINT and SIGHUP into a number that the program polls through QuitSignal, and
 * clears away temporaries left beside a saved file.
 */
#include "app/quit_signals.h"

#include <signal.h>

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

#include "platform/services/file_io.h"

namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free state");

// Runs inside the signal handler, so it does nothing but store the number. Relaxed order is enough
// because no other data is passed along with it.
void Note(int sig) { noted.store(sig, std::memory_order_relaxed); }

}  // namespace

void InstallQuitSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction sa {};
    sa.sa_handler = Note;
    sigemptyset(&sa.sa_mask);
    // Restarted calls keep file writes whole; reset so that a second signal still ends a hang.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

int QuitSignal() { return noted.load(std::memory_order_relaxed); }

void ResetQuitSignal() { noted.store(0, std::memory_order_relaxed); }

int RemoveStaleTemporaries(const std::string& filePath) {
  size_t slash = filePath.rfind('/');
  std::string dir = slash == std::string::npos ? "." : filePath.substr(0, slash);
  std::string prefix =
      "." + (slash == std::string::npos ? filePath : filePath.substr(slash + 1)) + ".tmp-";
  int removed = 0;
  for (const std::string& name : FileIO::ListFiles(dir)) {
    // For "saves/prefs" the prefix is ".prefs.tmp-", so ".prefs.tmp-a1B2c3" goes. A name with a
    // longer tail, or with a character other than a letter or digit in it, stays.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool ours = true;
    for (size_t i = prefix.size(); i < name.size(); ++i)
      ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
    if (ours && FileIO::Delete(std::string(dir).append("/").append(name))) ++removed;
  }
  return removed;
}
