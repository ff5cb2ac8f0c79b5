#pragma once
// The log: three levels, any number of sinks. Standard error is the default sink.
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  /// Control characters (C0, DEL, C1) reach every sink escaped: "\n", "\t", "\r", "\x1b",
  /// "\u009b".
  static void Write(LogLevel level, const std::string& text);

  using Sink = std::function<void(LogLevel, const std::string&)>;
  /// Adds a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Turns the standard-error sink on or off (on by default).
  static void SetStderr(bool on);
  static const char* LevelName(LogLevel level);
};

/// Captures log lines while alive (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(const std::string& text, LogLevel level) const;
  bool Contains(const std::string& text) const;
  int Count(LogLevel level) const;
  std::vector<std::string> Lines() const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_;
};
