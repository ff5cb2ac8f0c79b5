#include "app/autoplay.h"

#include <cstdio>

#include "app/backends.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "game/match/autoplay_bot.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

int RunAutoplay(const Options& o, AppBackend& backend, FrameLoop& loop) {
  AutoplayBot::Settings s;
  s.kind = o.bot;
  s.tournament = o.tournament;
  s.seed = o.seedGiven ? o.seed : 1;
  s.dt = o.dt;
  // The card is the output; the log keeps only problems on standard error.
  Log::SetStderr(false);
  int sink = Log::AddSink([](LogLevel level, const std::string& text) {
    if (level != LogLevel::Info)
      std::fprintf(stderr, "[%s] %s\n", Log::LevelName(level), text.c_str());
  });
  std::string out;
  // Only a bot that played to its own end has played: a scene that did not load, a run that
  // never reached a match or ran out of frames is a failure.
  bool played = false;
  if (!SceneManager::LoadSceneNow("match")) {
    out = "Result: the match scene did not load\n";
  } else {
    AutoplayBot bot(s);
    // A picture is taken on the last of the frames asked for, so those frames all run.
    if (!loop.captureLast) loop.done = [&bot] { return bot.Done(); };
    loop.Run(backend);
    played = bot.Done() && !bot.Matches().empty();
    bot.Abandon();
    out = bot.Output();
  }
  std::fputs(out.c_str(), stdout);
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  return played ? 0 : 1;
}
