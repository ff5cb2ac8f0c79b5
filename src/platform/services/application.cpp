/*
 * Keeps one process-wide record of folders, quit flag, store scheme and link hook, and answers the
 * static Application calls from it. The folder getters work out their result at each call, so a
 * setter takes effect from the next one. Opening a link runs a fixed sequence: read its scheme,
 * check the link, then hand it to the hook, the log, the page or a spawned program. The record has
 * no lock, so callers must order their own calls.
 */
#include "platform/services/application.h"

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/file_io.h"
#include "platform/services/page_bridge.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace {
struct State {
  std::string dataDir;    // from --data-dir
  std::string assetsDir;  // from main()
  std::string generatedAssetsDir;
  std::string storeScheme;
  Application::UrlOpener opener;
  bool quit = false;
};
// Built at the first call, so a setter also works while other sources' globals are still being
// initialised.
State& state() {
  static State s;
  return s;
}

// An empty HOME counts as unset. The last resort "." makes the data folder relative to the working
// directory.
std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// "/a//" becomes "/a", while the root "/" keeps its only slash.
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Compares bytes as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and
// count as control characters.
bool HasControlCharacters(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The scheme if the text starts with one (letters, digits, "+-." after a letter, then ':').
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lower(url.substr(0, colon));
}

#ifndef __EMSCRIPTEN__
void Spawn(const std::vector<std::string>& argv) {
  // The pointers borrow argv's strings, so argv must outlive the spawn call, and the list must end
  // with a null pointer.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number, so the message is built from rc and not from errno.
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Warning(std::string("OpenURL: could not start ") + argv[0] + ": " + std::strerror(rc));
    return;
  }
  // Reap the opener off the frame thread so that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
#endif
}  // namespace

std::string Application::persistentDataPath() {
  auto& s = state();
  std::string dir;
  if (!s.dataDir.empty()) {
    dir = s.dataDir;
  } else {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
      dir = std::string(xdg) + "/" + productName;
    else
      dir = HomeDir() + "/.local/share/" + productName;
  }
  dir = StripTrailingSeparators(dir);
  // A failure is only logged and the path is still returned, so callers notice it when they use
  // the folder.
  if (!FileIO::IsDirectory(dir) && !FileIO::CreateDirectories(dir))
    Log::Warning("Could not create the data folder " + dir);
  return dir;
}

void Application::SetDataDir(std::string dir) { state().dataDir = std::move(dir); }

std::string Application::assetsPath() {
  // The variable wins even over the folder set by SetAssetsPath; an empty value counts as unset.
  const char* env = std::getenv("CRICKET_ASSETS");
  if (env && *env) return StripTrailingSeparators(env);
  if (!state().assetsDir.empty()) return state().assetsDir;
  return "assets";
}

void Application::SetAssetsPath(std::string dir) {
  state().assetsDir = StripTrailingSeparators(std::move(dir));
}

std::string Application::generatedAssetsPath() { return state().generatedAssetsDir; }

void Application::SetGeneratedAssetsPath(std::string dir) {
  state().generatedAssetsDir = StripTrailingSeparators(std::move(dir));
}

void Application::Quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }

// "Market:" is stored as "market", the lower-case form SchemeOf returns, so OpenURL can compare
// the two directly.
void Application::SetStoreScheme(std::string scheme) {
  while (!scheme.empty() && scheme.back() == ':') scheme.pop_back();
  state().storeScheme = Lower(std::move(scheme));
}
const std::string& Application::storeScheme() { return state().storeScheme; }

void Application::SetUrlOpener(UrlOpener opener) { state().opener = std::move(opener); }

bool Application::OpenURL(const std::string& url) {
  auto& s = state();
  std::string scheme = SchemeOf(url);
  bool web = scheme == "http" || scheme == "https";
  // The empty check matters: SchemeOf returns "" for text without a scheme, which would otherwise
  // equal an unset store scheme.
  bool allowed = web || (!s.storeScheme.empty() && scheme == s.storeScheme);
  // A web link needs a host part; control characters never belong in a link.
  if (allowed && web)
    allowed = url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
  if (allowed) allowed = !HasControlCharacters(url);
  if (!allowed) {
    // The fixed phrase keeps line breaks and terminal escapes from the link out of the log.
    std::string shown = HasControlCharacters(url) ? "(a link with control characters)" : url;
    Log::Warning("OpenURL: refused to open " + shown);
    return false;
  }
  // An argument vector, never a shell: the link reaches the opener verbatim as one argument.
  std::vector<std::string> argv = {"xdg-open", url};
  // The hook comes before the headless check, so headless runs with a hook still receive the
  // arguments.
  if (s.opener) {
    s.opener(argv);
  } else if (isHeadless) {
    Log::Info("OpenURL (headless, not opened): " + url);
  } else {
#ifdef __EMSCRIPTEN__
    // A browser has no programs to start: the page opens the link in a new tab.
    if (!PageBridge::OpenLink(url)) Log::Warning("OpenURL: the page did not open " + url);
#else
    Spawn(argv);
#endif
  }
  // True means the link passed the checks; a failed start or a refusal by the page is only logged.
  return true;
}

void Application::ResetState() {
  // Besides the folders, isHeadless and productName keep their values.
  auto& s = state();
  s.quit = false;
  s.storeScheme.clear();
  s.opener = nullptr;
  targetFrameRate = 60.0f;
}
