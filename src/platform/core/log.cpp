#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace {
struct Sinks {
  std::vector<std::pair<int, Log::Sink>> list;
  int next = 1;
  bool toStderr = true;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, const std::string& text) {
  auto& s = sinks();
  if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  // A sink may add or remove sinks; iterate over a copy.
  auto copy = s.list;
  for (auto& [id, sink] : copy) sink(level, text);
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

int Log::AddSink(Sink sink) {
  auto& s = sinks();
  s.list.emplace_back(s.next, std::move(sink));
  return s.next++;
}

void Log::RemoveSink(int id) {
  auto& l = sinks().list;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      l.erase(it);
      return;
    }
}

void Log::SetStderr(bool on) { sinks().toStderr = on; }

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](LogLevel l, const std::string& t) { entries_.push_back({l, t}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(const std::string& text, LogLevel level) const {
  for (auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(const std::string& text) const {
  for (auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& e : entries_) n += e.level == level;
  return n;
}
std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}
