#include "game/match/autoplay_bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/animation/animated_sprite.h"
#include "framework/animation/sprite_sheet.h"
#include "framework/core/game_menu_item.h"
#include "game/match/ball.h"
#include "game/match/batter_panel.h"
#include "game/match/game_manager.h"
#include "game/match/match_display.h"
#include "game/match/swing_timing.h"
#include "game/teams/team_data.h"
#include "game/teams/tournament_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace {

bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
// Bracket marks sit on screens that may be hidden at the moment: their own flag counts.
bool Marked(const Ref<GameObject>& go) { return go && go->activeSelf(); }

std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string(); }

int ToInt(const std::string& s) { return std::atoi(s.c_str()); }

// How much a hit type is worth to the perfect bot.
int Rank(HitData::HitType t) {
  // None ranks above Out, so with no scoring contact on offer the perfect bot prefers a harmless
  // swing to losing the wicket.
  switch (HitData::OutcomeOf(t)) {
    case HitData::Outcome::Six: return 5;
    case HitData::Outcome::Four: return 4;
    case HitData::Outcome::Three: return 3;
    case HitData::Outcome::Two: return 2;
    case HitData::Outcome::None: return 1;
    case HitData::Outcome::Out: return 0;
  }
  return 0;
}

// Seconds from the swing's start to its contact frame (the frame message HitNow), a hair less so
// that a press timed by it never lands a frame late.
float ContactDelay(GameManager* gm, const std::string& animation) {
  auto side =
      animation == gm->swingLeftAnimation ? Pitch::StrikeType::Left : Pitch::StrikeType::Right;
  float lead = SwingTiming::ContactLead(gm, side);
  return lead > 0 ? lead - 0.01f / AnimatedSprite::globalFramerate : 0;
}

std::string Pad(std::string s, size_t w, bool right = false) {
  // Text that fills or exceeds its column still gets one space, so neighbouring columns never run
  // together.
  if (s.size() >= w) return s + " ";
  std::string pad(w - s.size(), ' ');
  return right ? pad + s : s + pad;
}

}  // namespace

bool AutoplayBot::ParseKind(const std::string& name, Kind& out) {
  if (name == "perfect") return out = Kind::Perfect, true;
  if (name == "random") return out = Kind::Random, true;
  if (name == "never") return out = Kind::Never, true;
  if (name == "rhythm") return out = Kind::Rhythm, true;
  if (name == "watch") return out = Kind::Watch, true;
  return false;
}

bool AutoplayBot::ParseBot(const std::string& text, Settings& out, std::string& why) {
  const std::string kinds = "perfect, random, never, watch or rhythm[:SECONDS[:left|right]]";
  size_t colon = text.find(':');
  Kind kind = Kind::Perfect;
  if (!ParseKind(text.substr(0, colon), kind)) {
    why = "--bot must be " + kinds + ", not '" + text + "'";
    return false;
  }
  float delay = out.rhythmDelay;
  bool left = out.rhythmLeft;
  if (colon != std::string::npos) {
    if (kind != Kind::Rhythm) {
      why = "--bot " + text.substr(0, colon) + " takes no settings, in '" + text + "'";
      return false;
    }
    std::string rest = text.substr(colon + 1);
    size_t second = rest.find(':');
    std::string number = rest.substr(0, second);
    char* end = nullptr;
    delay = number.empty() || number[0] == ' ' ? -1 : std::strtof(number.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(delay) || delay < 0 || delay > 3) {
      why = "--bot rhythm needs a delay in seconds from 0 to 3, not '" + number + "'";
      return false;
    }
    if (second != std::string::npos) {
      std::string side = rest.substr(second + 1);
      if (side != "left" && side != "right") {
        why = "--bot rhythm swings left or right, not '" + side + "'";
        return false;
      }
      left = side == "left";
    }
  }
  out.kind = kind;
  out.rhythmDelay = delay;
  out.rhythmLeft = left;
  return true;
}

AutoplayBot::AutoplayBot(const Settings& s) : s_(s), rng_(s.seed * 2654435761u + 0x9E3779B9u) {
  if (rng_ == 0) rng_ = 1;
  // The bot plays on in a window behind others.
  focusPauseWas_ = MatchPause::onFocusLoss;
  MatchPause::onFocusLoss = false;
  inputHook_ = Engine::AddFrameHook(FramePhase::Input, [this] { OnInput(); });
  endHook_ = Engine::AddFrameHook(FramePhase::EndOfFrame, [this] { OnEndOfFrame(); });
}

AutoplayBot::~AutoplayBot() {
  Engine::RemoveFrameHook(inputHook_);
  Engine::RemoveFrameHook(endHook_);
  MatchPause::onFocusLoss = focusPauseWas_;
  for (int k : keysDown_) Input::SetKeyState(static_cast<KeyCode>(k), false);
}

uint32_t AutoplayBot::NextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

void AutoplayBot::Press(int key) {
  Input::SetKeyState(static_cast<KeyCode>(key), true);
  keysDown_.push_back(key);
}

std::string AutoplayBot::Stage() const {
  if (!s_.tournament) return "quick match";
  TournamentManager* tm = TournamentManager::single.get();
  if (!tm || !TournamentManager::InFinals()) return "pool";
  // The latest round is tested first, because the earlier rounds can still exist once the final
  // does.
  if (tm->HasFinal()) return "final";
  if (tm->HasSemiFinals()) return "semi-final";
  return "quarter-final";
}

void AutoplayBot::OnInput() {
  for (int k : keysDown_) Input::SetKeyState(static_cast<KeyCode>(k), false);
  keysDown_.clear();
  if (done_) return;
  GameManager* gm = GameManager::single.get();
  if (!gm) return;
  const int frame = Time::frameCount;
  if (gm->GetInstanceID() != seenGm_) {
    seenGm_ = gm->GetInstanceID();
    loadedFrame_ = frame;
    if (started_) {
      // Back at the menu after the last match.
      Finish();
      return;
    }
  }
  // Menu: pick the mode once the scene has had its first frame.
  if (!started_) {
    if (frame - loadedFrame_ < 2) return;
    // Data the game refused: nothing to wait for.
    if (const std::string& why = s_.tournament ? gm->TournamentProblem() : gm->MatchProblem();
        !why.empty()) {
      done_ = true;
      out_ += "Result: the game cannot be played: " + why + "\n";
      return;
    }
    GameObject* b = GameObject::Find(s_.tournament ? "TournamentButton" : "QuickMatchButton");
    if (GameMenuItem* item = b ? b->GetComponent<GameMenuItem>() : nullptr) {
      started_ = true;
      startedGm_ = gm->GetInstanceID();
      batted_.assign(gm->uiInfo.batterPanels.size(), false);
      item->Activate();
    }
    return;
  }

  // A new tournament asks for the side's name first: the bot keeps the one offered. A quick
  // match never asks, so it skips the search by name each frame.
  if (GameObject* naming = s_.tournament ? GameObject::Find("TeamNameScreen") : nullptr;
      naming && naming->activeInHierarchy()) {
    int gap = static_cast<int>(std::ceil(0.3f / s_.dt));
    if (frame - lastScreenPress_ >= gap) {
      Press(static_cast<int>(KeyCode::Return));
      lastScreenPress_ = frame;
    }
    return;
  }

  const auto& ui = gm->uiInfo;
  bool result = Shown(ui.enableToShowWin) || Shown(ui.enableToShowLoss);
  if (result && !resultShown_) WriteCard(gm, Shown(ui.enableToShowWin));
  resultShown_ = result;

  // Screens that wait for a press: give them a moment, then press (again if need be).
  bool waiting = result || Shown(ui.batOrderDisplayControl) || Shown(ui.betweenPoolMatchesEnable) ||
                 Shown(ui.betweenFinalsMatchesEnable) || Shown(ui.enableToShowCompleteVictory);
  if (waiting) {
    int gap = static_cast<int>(std::ceil(0.3f / s_.dt));
    if (frame - lastScreenPress_ >= gap) {
      Press(static_cast<int>(KeyCode::Space));
      lastScreenPress_ = frame;
    }
    return;
  }

  // Deliveries.
  if (gm->BallsThrown() != lastBalls_) {
    lastBalls_ = gm->BallsThrown();
    pitch_ = gm->CurrentPitch();
    pitchChosenAt_ = Time::time;
    released_ = planned_ = swingDone_ = false;
    pressKey_ = 0;
    seenAt_.clear();
    seen_.clear();
  }
  const Pitch* p = gm->CurrentPitch();
  if (!p || p != pitch_ || gm->Swung() || swingDone_) return;
  if (!released_ && p->pitchStartTime >= pitchChosenAt_) released_ = true;
  if (!released_) return;
  if (s_.kind == Kind::Watch) {
    Watch(gm);
  } else if (!planned_) {
    PlanSwing(gm);
    planned_ = true;
  }
  if (pressKey_ == 0) return;
  // The press lands in the coming frame, whose time is one dt on.
  if (Time::time + s_.dt >= pressAt_ - s_.dt * 0.5f) {
    Press(pressKey_);
    swingDone_ = true;
    swings_++;
  }
}

void AutoplayBot::PlanSwing(GameManager* gm) {
  const Pitch* p = gm->CurrentPitch();
  pressKey_ = 0;
  if (s_.kind == Kind::Never) return;
  float release = p->pitchStartTime;
  if (s_.kind == Kind::Rhythm) {
    pressKey_ = static_cast<int>(s_.rhythmLeft ? KeyCode::LeftArrow : KeyCode::RightArrow);
    pressAt_ = release + s_.rhythmDelay;
    return;
  }
  if (s_.kind == Kind::Random) {
    bool left = NextRandom() & 1;
    float t = 0.3f + 0.8f * static_cast<float>(NextRandom() % 10001) / 10000.0f;
    float delay = ContactDelay(gm, left ? gm->swingLeftAnimation : gm->swingRightAnimation);
    pressKey_ = static_cast<int>(left ? KeyCode::LeftArrow : KeyCode::RightArrow);
    pressAt_ = release + t - delay;
    return;
  }
  // Perfect: contacts fall on frame times; take the best result and the middle of its longest
  // run of frames, so that a frame early or late gives the same result.
  int bestRank = -1, bestLen = 0, bestMid = 0;
  bool bestLeft = true;
  int frames = static_cast<int>(1.5f / s_.dt);
  for (int side = 0; side < 2; ++side) {
    auto strike = side == 0 ? Pitch::StrikeType::Left : Pitch::StrikeType::Right;
    int runStart = 1, runRank = -1;
    for (int m = 1; m <= frames + 1; ++m) {
      int r = m <= frames ? Rank(p->HitTypeAt(static_cast<float>(m) * s_.dt, strike)) : -2;
      if (r != runRank) {
        int len = m - runStart;
        if (runRank > bestRank || (runRank == bestRank && len > bestLen)) {
          bestRank = runRank;
          bestLen = len;
          bestMid = runStart + (len - 1) / 2;
          bestLeft = side == 0;
        }
        runStart = m;
        runRank = r;
      }
    }
  }
  float delay = ContactDelay(gm, bestLeft ? gm->swingLeftAnimation : gm->swingRightAnimation);
  pressKey_ = static_cast<int>(bestLeft ? KeyCode::LeftArrow : KeyCode::RightArrow);
  pressAt_ = release + static_cast<float>(bestMid) * s_.dt - delay;
}

// The watching bot knows where its bat is and sees the ball frame by frame, as drawn; from what it
// has seen since the release it judges when the ball will reach the bat and on which side, commits
// to the swing when that is one usual reaction time away, and the press then comes after this
// delivery's own reaction time, which is what makes it early or late.
void AutoplayBot::Watch(GameManager* gm) {
  if (planned_) return;
  if (!gm->ball || !gm->ball->gameObject()->activeInHierarchy() || !gm->hitdata) return;
  if (seen_.empty()) {
    float u = static_cast<float>(NextRandom() % 10001) / 10000.0f;
    reaction_ = kFastestReaction + (kSlowestReaction - kFastestReaction) * u;
  }
  seenAt_.push_back(Time::time);
  seen_.push_back(gm->ball->transform()->position());
  const size_t n = seen_.size();
  if (n < 4) return;
  // A straight line through everything seen since the release: the drawn ball moves in the
  // physics world's steps, which a frame or two alone would read as a jerky speed.
  float mt = 0, mx = 0, mz = 0;
  for (size_t i = 0; i < n; ++i) mt += seenAt_[i], mx += seen_[i].x, mz += seen_[i].z;
  mt /= n, mx /= n, mz /= n;
  float tt = 0, tx = 0, tz = 0;
  for (size_t i = 0; i < n; ++i) {
    float dt = seenAt_[i] - mt;
    tt += dt * dt, tx += dt * (seen_[i].x - mx), tz += dt * (seen_[i].z - mz);
  }
  if (tt <= 0) return;
  Vector3 v(tx / tt, 0, tz / tt);
  Vector3 b(mx + v.x * (seenAt_[n - 1] - mt), 0, mz + v.z * (seenAt_[n - 1] - mt));
  if (v.z > -1) return;  // not coming on yet
  float batZ = gm->hitdata->transform()->position().z;
  float reach = (batZ - b.z) / v.z;
  float arrival = seenAt_[n - 1] + reach;
  bool left = b.x + v.x * reach >= 0;
  float swing = arrival - ContactDelay(gm, left ? gm->swingLeftAnimation : gm->swingRightAnimation);
  const float usual = 0.5f * (kFastestReaction + kSlowestReaction);
  float next = Time::time + s_.dt;
  if (next + usual < swing - s_.dt * 0.5f) return;
  planned_ = true;
  pressKey_ = static_cast<int>(left ? KeyCode::LeftArrow : KeyCode::RightArrow);
  pressAt_ = next + reaction_;
}

void AutoplayBot::OnEndOfFrame() {
  if (done_) return;
  GameManager* gm = GameManager::single.get();
  if (!gm || !started_ || gm->GetInstanceID() != startedGm_) return;
  // Only while an innings runs: on the result screen the indices still name the last pair,
  // who have not batted in the match to come.
  if (!gm->GameIsOver()) {
    int a = gm->CurrentBatterIndex(), b = gm->OtherBatterIndex();
    if (a >= 0 && a < static_cast<int>(batted_.size())) batted_[a] = true;
    if (b >= 0 && b < static_cast<int>(batted_.size())) batted_[b] = true;
  }
  // The tournament ends with a reload: show the bracket as it stands before the scene goes.
  if (s_.tournament && SceneManager::loadPending() && !bracketWritten_) {
    bracketWritten_ = true;
    WriteBracket();
  }
  // Every way out of a match ends in a reload to the menu: the run is over with this frame.
  if (SceneManager::loadPending()) Finish();
}

void AutoplayBot::WriteCard(GameManager* gm, bool won) {
  MatchRecord r;
  r.stage = Stage();
  r.opponent = gm->FieldTeam() ? gm->FieldTeam()->name : "";
  r.target = gm->target();
  r.runs = gm->currentRuns();
  r.wickets = ToInt(TextOf(gm->uiInfo.numberOut));
  r.balls = gm->BallsThrown();
  r.overs = TextOf(gm->uiInfo.overStatus);
  r.won = won;
  matches_.push_back(r);

  char line[256];
  std::snprintf(line, sizeof line, "Match %d (%s): %s v %s, target %d\n",
                static_cast<int>(matches_.size()), r.stage.c_str(),
                gm->PlayerTeam() ? gm->PlayerTeam()->name.c_str() : "", r.opponent.c_str(),
                r.target);
  out_ += line;
  out_ += "  " + Pad("Batter", 18) + Pad("How out", 30) + Pad("R", 5, true) + Pad("B", 6, true) +
          Pad("SR", 8, true) + Pad("4s", 4, true) + Pad("6s", 4, true) + Pad("FoW", 5, true) + "\n";
  Team* team = gm->PlayerTeam();
  const auto& panels = gm->uiInfo.batterPanels;
  for (size_t i = 0; team && i < team->players.size() && i < panels.size(); ++i) {
    BatterPanel* p = panels[i].get();
    if (!p) continue;
    const Player& pl = team->players[i];
    bool batted = i < batted_.size() && batted_[i];
    std::string how = pl.isOut ? TextOf(p->tOutReason) : batted ? "not out" : "did not bat";
    out_ += "  " + Pad(pl.name, 18) + Pad(how, 30);
    if (batted || pl.isOut) {
      out_ += Pad(TextOf(p->tRuns), 5, true) + Pad(TextOf(p->tBalls), 6, true) +
              Pad(TextOf(p->tSR), 8, true) + Pad(TextOf(p->tFours), 4, true) +
              Pad(TextOf(p->tSixes), 4, true) + Pad(pl.isOut ? TextOf(p->tFOW) : "-", 5, true);
    }
    out_ += "\n";
  }
  std::snprintf(line, sizeof line, "  Total: %d/%d  Overs: %s\n  %s\n", r.runs, r.wickets,
                r.overs.c_str(), won ? "Won" : "Lost");
  out_ += line;
  batted_.assign(panels.size(), false);
}

void AutoplayBot::WriteBracket() {
  TournamentManager* tm = TournamentManager::single.get();
  if (!tm || !tm->HasQuarterFinals()) return;
  auto side = [](const TournamentManager::UIStuff::BracketUI& b) {
    std::string a = TextOf(b.teamName1), c = TextOf(b.teamName2);
    std::string s = a + " v " + c;
    // The first team's mark is tested first; with neither set, the pairing is printed without a
    // winner.
    if (Marked(b.enableOnWin1))
      s += " (" + a + " won)";
    else if (Marked(b.enableOnWin2))
      s += " (" + c + " won)";
    return s;
  };
  out_ += "Bracket:\n";
  const auto& ui = tm->uiStuff;
  for (size_t k = 0; k < ui.quarterFinalBrackets.size() && k < 4; ++k)
    out_ +=
        "  Quarter-final " + std::to_string(k + 1) + ": " + side(ui.quarterFinalBrackets[k]) + "\n";
  if (tm->HasSemiFinals())
    for (size_t k = 0; k < ui.semiFinalBrackets.size() && k < 2; ++k)
      out_ += "  Semi-final " + std::to_string(k + 1) + ": " + side(ui.semiFinalBrackets[k]) + "\n";
  if (tm->HasFinal()) out_ += "  Final: " + side(ui.finalBracket) + "\n";
}

void AutoplayBot::Finish() {
  // Set before anything else, so both hooks stop acting and a later Abandon adds no second result
  // line.
  done_ = true;
  if (matches_.empty()) {
    out_ += "Result: no match was played\n";
    return;
  }
  const MatchRecord& last = matches_.back();
  char line[256];
  if (!s_.tournament) {
    std::snprintf(line, sizeof line, "Result: %s, %d/%d in %s overs against a target of %d\n",
                  last.won ? "won" : "lost", last.runs, last.wickets, last.overs.c_str(),
                  last.target);
  } else {
    int wins = 0;
    for (const auto& m : matches_) wins += m.won;
    if (TournamentManager::WonTourney())
      std::snprintf(line, sizeof line, "Result: tournament won, %d matches won of %d\n", wins,
                    static_cast<int>(matches_.size()));
    else
      std::snprintf(
          line, sizeof line, "Result: tournament lost in the %s against %s, %d matches won of %d\n",
          last.stage.c_str(), last.opponent.c_str(), wins, static_cast<int>(matches_.size()));
  }
  out_ += line;
}

void AutoplayBot::Abandon() {
  if (done_) return;
  done_ = true;
  out_ += "Result: unfinished\n";
}

std::string PlayAutoplay(const AutoplayBot::Settings& s, int maxFrames,
                         std::vector<AutoplayBot::MatchRecord>* records) {
  if (!SceneManager::LoadSceneNow("match")) return "Result: the match scene did not load\n";
  AutoplayBot bot(s);
  for (int i = 0; i < maxFrames && !bot.Done(); ++i) Engine::Step(s.dt);
  // Does nothing if the bot has finished; otherwise the frame limit ran out and the report is
  // closed as unfinished. Records are copied in both cases.
  bot.Abandon();
  if (records) *records = bot.Matches();
  return bot.Output();
}
