/*
 * Filters log lines by verbosity and writes those that pass to a stream through a log sink.
 */
#include "app/log_output.h"

#include <string>

bool LogShown(Verbosity verbosity, LogLevel level) {
  switch (verbosity) {
    case Verbosity::Quiet: return false;
    case Verbosity::Normal: return level != LogLevel::Info;
    case Verbosity::Verbose: return true;
  }
  return true;
}

int RouteLog(Verbosity verbosity, std::FILE* out) {
  // Turned off first, so lines are not written twice when out is stderr.
  Log::SetStderr(false);
  return Log::AddSink([verbosity, out](LogLevel level, const std::string& text) {
    if (LogShown(verbosity, level))
      std::fprintf(out, "[%s] %s\n", Log::LevelName(level), text.c_str());
  });
}
