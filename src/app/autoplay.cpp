#include "app/autoplay.h"

#include <cstdio>

#include "app/options.h"
#include "game/match/autoplay_bot.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

int RunAutoplay(const Options& o) {
  AutoplayBot::Settings s;
  s.kind = o.bot;
  s.tournament = o.tournament;
  s.seed = o.seedGiven ? o.seed : 1;
  s.dt = o.dt;
  HeadlessBackend backend(o.width, o.height);
  Engine::SetBackend(&backend);
  // The card is the output; the log keeps only problems on standard error.
  Log::SetStderr(false);
  int sink = Log::AddSink([](LogLevel level, const std::string& text) {
    if (level != LogLevel::Info)
      std::fprintf(stderr, "[%s] %s\n", Log::LevelName(level), text.c_str());
  });
  int frames = o.frames >= 0 ? o.frames : static_cast<int>(3 * 3600 / o.dt);
  std::string out = PlayAutoplay(s, frames);
  std::fputs(out.c_str(), stdout);
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  Engine::SetBackend(nullptr);
  return out.find("Result: unfinished") == std::string::npos ? 0 : 1;
}
