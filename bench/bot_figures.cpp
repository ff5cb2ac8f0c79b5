// Figures of the batting bots, not a timing: seeded quick matches played headless at 1/60 s per
// frame, runs per ball for each bot. The rhythm bot presses at one fixed delay after every
// release: every delay from 0 to 1.2 s in 10 ms steps, each side, is played for a few matches,
// and the best few delays (and the best the windows alone allow) are then played for the full
// count. Arguments: the number of matches per bot (default 200) and of matches per delay in the
// sweep (default 12); any --benchmark_* flag that a caller passes to every benchmark is ignored.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench_env.h"
#include "game/match/autoplay_bot.h"
#include "game/match/game_manager.h"
#include "game/match/pitch.h"
#include "game/match/swing_timing.h"
#include "game/teams/tournament_manager.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/scripted_ad_sdk.h"

namespace {

struct Figures {
  int matches = 0, won = 0, balls = 0, runs = 0, wickets = 0;
  int verdicts[6] = {};  // by SwingTiming::Verdict
  double RunsPerBall() const { return balls ? static_cast<double>(runs) / balls : 0; }
};

Figures Play(AutoplayBot::Settings s, int matches, uint32_t firstSeed) {
  Figures f;
  for (int m = 0; m < matches; ++m) {
    uint32_t seed = firstSeed + static_cast<uint32_t>(m);
    Engine::Reset();
    TournamentManager::ResetShared();
    Random::InitState(seed);
    s.seed = seed;
    if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) {
      std::fprintf(stderr, "the match scene did not load\n");
      std::exit(1);
    }
    AutoplayBot bot(s);
    float judged = SwingTiming::JudgedAt();
    for (int i = 0; i < 400000 && !bot.Done(); ++i) {
      Engine::Step(s.dt);
      if (SwingTiming::JudgedAt() != judged) {
        judged = SwingTiming::JudgedAt();
        f.verdicts[static_cast<int>(SwingTiming::Last().verdict)]++;
      }
    }
    bot.Abandon();
    for (const auto& r : bot.Matches()) {
      f.matches++;
      f.won += r.won;
      f.balls += r.balls;
      f.runs += r.runs;
      f.wickets += r.wickets;
    }
  }
  return f;
}

void Print(const std::string& name, const Figures& f) {
  std::printf("%-26s %4d matches %4d won %5d balls %5d runs %4d out  %.3f runs/ball\n",
              name.c_str(), f.matches, f.won, f.balls, f.runs, f.wickets, f.RunsPerBall());
  static const char* words[] = {"", "too early", "early", "perfect", "late", "too late"};
  std::printf("%-26s", "");
  for (int v = 1; v < 6; ++v) std::printf(" %s %d", words[v], f.verdicts[v]);
  std::printf("\n");
}

std::string RhythmName(float delay, bool left) {
  char b[64];
  std::snprintf(b, sizeof b, "rhythm %.2f s %s", delay, left ? "left" : "right");
  return b;
}

struct Expected {
  float delay = 0;
  bool left = false;
  double rpb = -1;
};

// What a fixed delay earns if every delivery is as likely and nothing else counts: the runs of
// the window its contact falls in, averaged over the deliveries of the match scene.
Expected WindowsBest() {
  static Expected best;
  if (best.rpb >= 0) return best;
  Engine::Reset();
  if (!SceneManager::LoadBuildList() || !SceneManager::LoadSceneNow("match")) return best;
  GameManager* gm = GameManager::single.get();
  for (int side = 0; side < 2; ++side) {
    auto strike = side ? Pitch::StrikeType::Left : Pitch::StrikeType::Right;
    float lead = SwingTiming::ContactLead(gm, strike);
    for (int ms = 0; ms <= 1200; ms += 10) {
      double runs = 0;
      // The press lands on the first frame from half a frame before the delay, as the bot's.
      const float dt = 1.0f / 60.0f;
      float press = std::ceil(static_cast<float>(ms) / 1000.0f / dt - 0.5f) * dt;
      for (const Pitch& p : gm->pitchData->pitches)
        switch (HitData::OutcomeOf(p.HitTypeAt(press + lead, strike))) {
          case HitData::Outcome::Six: runs += 6; break;
          case HitData::Outcome::Four: runs += 4; break;
          case HitData::Outcome::Three: runs += 3; break;
          case HitData::Outcome::Two: runs += 2; break;
          default: break;
        }
      runs /= static_cast<double>(gm->pitchData->pitches.size());
      if (runs > best.rpb) best = {static_cast<float>(ms) / 1000.0f, side == 1, runs};
    }
  }
  Engine::Reset();
  return best;
}

}  // namespace

static int Run(int argc, char** argv) {
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--", 0) != 0) numbers.push_back(std::atoi(argv[i]));
  const int matches = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 200;
  const int sweepMatches = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 12;

  UseBenchFolders("cricket-bot-figures");
  HeadlessBackend backend(1280, 720);
  Engine::SetBackend(&backend);
  ScriptedAdSdk ads;
  AdSdk::Set(&ads);
  auto start = std::chrono::steady_clock::now();

  AutoplayBot::Settings s;
  s.kind = AutoplayBot::Kind::Watch;
  Print("watch", Play(s, matches, 1));
  s.kind = AutoplayBot::Kind::Perfect;
  Print("perfect (reads the windows)", Play(s, matches, 1));

  struct Tried {
    float delay;
    bool left;
    double rpb;
  };
  std::vector<Tried> tried;
  s.kind = AutoplayBot::Kind::Rhythm;
  for (int side = 0; side < 2; ++side)
    for (int ms = 0; ms <= 1200; ms += 10) {
      s.rhythmDelay = static_cast<float>(ms) / 1000.0f;
      s.rhythmLeft = side == 1;
      // Seeds of their own, away from the full runs' ones.
      tried.push_back({s.rhythmDelay, s.rhythmLeft, Play(s, sweepMatches, 100001).RunsPerBall()});
    }
  std::sort(tried.begin(), tried.end(),
            [](const Tried& a, const Tried& b) { return a.rpb > b.rpb; });
  const Expected model = WindowsBest();
  std::printf("rhythm from the windows alone (every delivery as likely): best %s, %.3f runs/ball\n",
              RhythmName(model.delay, model.left).c_str(), model.rpb);
  std::printf("rhythm sweep: %d delays, %d matches each; best five:\n",
              static_cast<int>(tried.size()), sweepMatches);
  for (size_t k = 0; k < 5 && k < tried.size(); ++k)
    std::printf("  %-24s %.3f runs/ball\n", RhythmName(tried[k].delay, tried[k].left).c_str(),
                tried[k].rpb);
  Figures best;
  std::string bestName;
  // The best three of the sweep that are not neighbours on one plateau, and the windows' own best.
  std::vector<Tried> chosen = {{model.delay, model.left, model.rpb}};
  for (const Tried& t : tried) {
    if (chosen.size() >= 4) break;
    bool near = false;
    for (const Tried& c : chosen) near |= c.left == t.left && std::fabs(c.delay - t.delay) < 0.045f;
    if (!near) chosen.push_back(t);
  }
  for (const Tried& c : chosen) {
    s.rhythmDelay = c.delay;
    s.rhythmLeft = c.left;
    Figures f = Play(s, matches, 1);
    Print(RhythmName(c.delay, c.left), f);
    if (f.RunsPerBall() >= best.RunsPerBall())
      best = f, bestName = RhythmName(s.rhythmDelay, s.rhythmLeft);
  }
  std::printf("best fixed rhythm: %s, %.3f runs/ball\n", bestName.c_str(), best.RunsPerBall());
  std::printf("(%.0f s)\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  AdSdk::Set(nullptr);
  Engine::SetBackend(nullptr);
  return 0;
}

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bot figures: %s\n", e.what());
    return 1;
  }
}
