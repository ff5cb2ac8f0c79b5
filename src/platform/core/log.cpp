/*
 * Escapes each message and delivers it to standard error, if that is switched on, and then to the
 * registered sinks in the order they were added. The three level shortcuts go through Write, which
 * escapes once, so the receivers get the same text. The sink list, the id counter and the
 * standard-error switch sit in one function-local static, built on first use. LogCapture is a sink
 * bound to an object's lifetime, registered by its constructor and removed by its destructor.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace {
struct Sinks {
  std::vector<std::pair<int, Log::Sink>> list;
  // Only AddSink advances this, so the id of a removed sink is not handed out again.
  int next = 1;
  bool toStderr = true;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}
// Text in the log may come from data files: control characters are written as escapes so that
// none reaches a terminal raw.
std::string Escaped(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  auto byte = [](const std::string& t, size_t i) { return static_cast<unsigned char>(t[i]); };
  size_t i = 0;
  auto control = [&](size_t k) {
    unsigned char c = byte(text, k);
    // C1 controls take two bytes in UTF-8: 0xC2, then 0x80..0x9F. A 0xC2 with another follower,
    // such as 0xC2 0xA9, is ordinary text.
    return c < 0x20 || c == 0x7F ||
           (c == 0xC2 && k + 1 < text.size() && byte(text, k + 1) >= 0x80 &&
            byte(text, k + 1) <= 0x9F);
  };
  while (i < text.size() && !control(i)) ++i;
  if (i == text.size()) return text;
  std::string out = text.substr(0, i);
  for (; i < text.size(); ++i) {
    if (!control(i)) {
      out += text[i];
      continue;
    }
    unsigned char c = byte(text, i);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      if (c == 0xC2) c = byte(text, ++i);  // C1 control: the code point, as \u0080..\u009f
      out += c >= 0x80 ? "\\u00" : "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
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

void Log::Write(LogLevel level, const std::string& raw) {
  std::string text = Escaped(raw);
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
      // erase invalidates the iterator, so the loop must end here. An unknown id changes nothing.
      l.erase(it);
      return;
    }
}

void Log::SetStderr(bool on) { sinks().toStderr = on; }

LogCapture::LogCapture() {
  // The lambda holds this object's address, so the sink must go before the object does, and a copy
  // would not be registered.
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
