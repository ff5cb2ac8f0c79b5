#include "app/autoplay.h"

#include <cstdio>

#include "app/backends.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "game/match/autoplay_bot.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

int RunAutoplay(const Options& o, AppBackend& backend, FrameLoop& loop) {
  AutoplayBot::Settings s;
  s.kind = o.bot;
  s.rhythmDelay = o.botDelay;
  s.rhythmLeft = o.botLeft;
  s.tournament = o.tournament;
  s.seed = o.seedGiven ? o.seed : 1;
  s.dt = o.dt;
  std::string out;
  // Only a bot that played to its own end has played: a scene that did not load, a run that
  // never reached a match or ran out of frames is a failure.
  bool played = false;
  if (!SceneManager::LoadSceneNow("match")) {
    out = "Result: the match scene did not load\n";
  } else {
    AutoplayBot bot(s);
    // A picture is taken on the last of the frames asked for, so those frames all run.
    int hook = -1;
    if (!loop.captureLast) {
      loop.done = [&bot] { return bot.Done(); };
      // The bot's run ends as the game goes back to its menu; no frame follows, so the menu
      // would be built only to be thrown away.
      hook = Engine::AddFrameHook(FramePhase::EndOfFrame, [&bot] {
        if (bot.Done()) SceneManager::CancelPendingLoad();
      });
    }
    loop.Run(backend);
    if (hook >= 0) Engine::RemoveFrameHook(hook);
    played = bot.Done() && !bot.Matches().empty();
    bot.Abandon();
    out = bot.Output();
  }
  std::fputs(out.c_str(), stdout);
  return played ? 0 : 1;
}
