// Quit signals and stale save temporaries: the built game is run as a child process and a real
// signal is sent to it.
#include "app/quit_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/backends.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

// The game binary next to this test binary.
fs::path GameBinary() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path() / "cricket";
}

// Whether `pid` has a handler for `sig` (the caught-signals mask of /proc/<pid>/status).
bool Catches(pid_t pid, int sig) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

struct Child {
  int status = -1;
  std::string out;
};

// Runs the game with `args`, sends `sig` once its handlers are in place (and, with
// `afterSaveIn`, once it has written the preferences there), and collects it.
Child RunAndSignal(const std::vector<std::string>& args, int sig, const fs::path& errFile,
                   const fs::path& afterSaveIn = {}) {
  Child c;
  int watch = -1;
  if (!afterSaveIn.empty()) {
    watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, afterSaveIn.c_str(), IN_MOVED_TO) < 0) return c;
  }
  int out[2];
  if (pipe(out) != 0) return c;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string bin = GameBinary().string();
  std::vector<std::string> all = args;
  all.insert(all.begin(), bin);
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return c;
  }
  // The handlers come first in main(); until then the signal would end the child outright.
  int st = 0;
  while (!Catches(pid, sig) && waitpid(pid, &st, WNOHANG) == 0) sched_yield();
  // Saves land by renaming a finished temporary over the file.
  for (bool saved = watch < 0; !saved && waitpid(pid, &st, WNOHANG) == 0;) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    alignas(inotify_event) char events[4096];
    ssize_t n = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
      auto* e = reinterpret_cast<inotify_event*>(events + at);
      saved = saved || (e->len > 0 && std::string(e->name) == "prefs.json");
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  if (watch >= 0) close(watch);
  kill(pid, sig);
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    c.out.append(buf, static_cast<size_t>(n));
  close(out[0]);
  if (waitpid(pid, &st, 0) == pid) c.status = st;
  return c;
}

class QuitSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cricket-signals-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(QuitSignalsTest, StaleTemporariesOfTheSaveAreRemovedAndNothingElse) {
  const char* ours[] = {".prefs.json.tmp-Ab12Cd", ".prefs.json.tmp-000000"};
  const char* others[] = {".prefs.json.tmp-Ab12C", ".prefs.json.tmp-Ab12Cde", ".other.tmp-Ab12Cd",
                          "prefs.json.tmp-Ab12Cd", ".prefs.json.tmp-Ab.2Cd",  "prefs.json"};
  for (const char* n : ours) WriteFile(dir / n, "{");
  for (const char* n : others) WriteFile(dir / n, "{");
  fs::create_directories(dir / ".prefs.json.tmp-folder");
  EXPECT_EQ(RemoveStaleTemporaries((dir / "prefs.json").string()), 2);
  for (const char* n : ours) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const char* n : others) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::is_directory(dir / ".prefs.json.tmp-folder"));
}

// The game ends as after a quit: the frame loop's own end, the save, 128 + the signal.
TEST_F(QuitSignalsTest, SignalsEndTheGameLikeAQuit) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary at " << GameBinary();
  const std::string prefs = "{\"entries\": {\"kept\": {\"int\": 7}}, \"format\": 1}";
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    fs::path data = dir / std::to_string(sig);
    fs::create_directories(data);
    WriteFile(data / "prefs.json", prefs);
    WriteFile(data / ".prefs.json.tmp-Ab12Cd", "{\"entries\"");
    // The menu waits for a click for hours of frames: the signal always comes first.
    EnvVar a("CRICKET_ASSETS", nullptr);
    Child r = RunAndSignal({"--data-dir", data.string(), "--headless", "--frames", "2147483647"},
                           sig, data / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status) << "\n"
                                     << ReadFile(data / "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(r.status), 128 + sig) << ReadFile(data / "stderr.txt");
    EXPECT_EQ(r.out.rfind("Ran ", 0), 0u) << r.out;
    EXPECT_FALSE(fs::exists(data / ".prefs.json.tmp-Ab12Cd"));
    EXPECT_EQ(ReadFile(data / "prefs.json"), prefs);
  }
}

// A bot stopped in a tournament prints its card, and the tournament it had reached is in the
// preferences for the next start.
TEST_F(QuitSignalsTest, SignalDuringATournamentKeepsItsProgress) {
  if (!fs::exists(GameBinary())) GTEST_SKIP() << "no game binary at " << GameBinary();
  if (BackendTable().size() < 2) GTEST_SKIP() << "this build has no window back end";
  // In a window the bot plays at real speed, so the signal lands long before the end.
  EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), v("SDL_VIDEODRIVER", "dummy"),
      a("CRICKET_ASSETS", nullptr);
  Child r = RunAndSignal({"--data-dir", dir.string(), "--autoplay", "--tournament", "--size",
                          "320x180", "--seed", "3"},
                         SIGTERM, dir / "stderr.txt", dir);
  ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status) << "\n"
                                   << ReadFile(dir / "stderr.txt");
  EXPECT_EQ(WEXITSTATUS(r.status), 128 + SIGTERM) << ReadFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Result: unfinished"), std::string::npos) << r.out;
  std::string saved = ReadFile(dir / "prefs.json");
  EXPECT_NE(saved.find("\"tournament\""), std::string::npos) << saved;
}

}  // namespace
