/*
 * Works out where a run chase stands and puts it on screen as one line of text. ChaseState::Of
 * turns the match controller's counters into plain figures, ChaseTexts turns those into a phrase,
 * and ChaseLabel::LateUpdate shows the phrase. The label keeps the last figures and language it
 * wrote, so the string is built again only when one of them differs.
 */
#include "game/match/chase_label.h"

#include <algorithm>
#include <climits>

#include "framework/core/translator.h"
#include "game/match/game_manager.h"
#include "game/teams/team_data.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(ChaseTexts, void)
    .Field("need", &ChaseTexts::need)
    .Field("fromBalls", &ChaseTexts::fromBalls)
    .Field("lastBall", &ChaseTexts::lastBall)
    .Field("level", &ChaseTexts::level)
    .Field("won", &ChaseTexts::won)
    .Field("wonBy", &ChaseTexts::wonBy)
    .Field("wickets", &ChaseTexts::wickets)
    .Field("wicket", &ChaseTexts::wicket)
    .Field("ballsToSpare", &ChaseTexts::ballsToSpare)
    .Field("ballToSpare", &ChaseTexts::ballToSpare)
    .Field("lostByRuns", &ChaseTexts::lostByRuns)
    .Field("lostByRun", &ChaseTexts::lostByRun)
    .Field("tied", &ChaseTexts::tied);

VLM_REGISTER(ChaseLabel, Behaviour)
    .Field("text", &ChaseLabel::text)
    .Field("body", &ChaseLabel::body)
    .Field("giveWayTo", &ChaseLabel::giveWayTo)
    .Field("texts", &ChaseLabel::texts);

bool ChaseState::HasTarget() const { return target < INT_MAX; }

std::optional<ChaseState> ChaseState::Of(const GameManager& gm) {
  const Team* batting = gm.PlayerTeam();
  if (!batting || !gm.FieldTeam()) return std::nullopt;
  ChaseState s;
  s.runs = gm.currentRuns();
  s.target = gm.target();
  // Wide enough for any overs count a scene may give.
  auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); };
  const int64_t balls = std::max<int64_t>(0, int64_t{gm.oversPerGame} * 6);
  // A delivery counts as bowled once it is closed; the one in the air is still to come.
  const int64_t finished = (int64_t{gm.CurrentOver()} - 1) * 6 + gm.currentPitchInOver();
  // With 5 overs there are 30 balls. In over 3 with 2 balls closed, (3 - 1) * 6 + 2 = 14 are
  // finished, so 16 are left.
  s.ballsLeft = clamp(balls - std::max<int64_t>(0, finished));
  // BallsThrown already counts a ball from its run-up, so during a delivery this is one less than
  // ballsLeft.
  s.ballsToSpare = clamp(balls - gm.BallsThrown());
  int out = 0;
  for (const Player& p : batting->players) out += p.isOut ? 1 : 0;
  // The innings ends with one batter left, so one player fewer than the side can be out.
  s.wicketsInHand = std::max(0, static_cast<int>(batting->players.size()) - 1 - out);
  // Needed is target - runs + 1: at 40 against a target of 40 it is 1, at 41 it is 0 and the chase
  // is won.
  s.won = gm.Won() || s.Needed() <= 0;
  s.over = gm.GameIsOver() || s.won;
  return s;
}

std::string ChaseTexts::BallsLeft(int balls) const {
  return balls <= 1 ? lastBall.ToString() : fromBalls.WithArgs({std::to_string(balls)});
}

std::string ChaseTexts::Situation(const ChaseState& s) const {
  if (!s.HasTarget()) return "";
  if (s.won) return won;
  if (s.over) return Margin(s);
  if (s.Needed() == 1) return level.WithArgs({BallsLeft(s.ballsLeft)});
  return need.WithArgs({std::to_string(s.Needed()), BallsLeft(s.ballsLeft)});
}

std::string ChaseTexts::Margin(const ChaseState& s) const {
  // Tested before the target, so a win is worded even when there is no target to pass.
  if (s.won || s.Needed() <= 0) {
    std::string w = s.wicketsInHand == 1 ? wicket.ToString()
                                         : wickets.WithArgs({std::to_string(s.wicketsInHand)});
    std::string b = s.ballsToSpare == 0   ? lastBall.ToString()
                    : s.ballsToSpare == 1 ? ballToSpare.ToString()
                                          : ballsToSpare.WithArgs({std::to_string(s.ballsToSpare)});
    return wonBy.WithArgs({w, b});
  }
  if (!s.HasTarget()) return "";
  // Short of the target by `Needed() - 1`; level with it is a tie, which does not win.
  int64_t shortBy = s.Needed() - 1;
  if (shortBy == 0) return tied;
  if (shortBy == 1) return lostByRun;
  return lostByRuns.WithArgs({std::to_string(shortBy)});
}

void ChaseLabel::LateUpdate() {
  GameManager* gm = GameManager::single.get();
  std::optional<ChaseState> now = gm ? ChaseState::Of(*gm) : std::nullopt;
  SystemLanguage language = Translator::Language();
  Text* t = text.get();
  // language_ starts empty, so the first pass that has a text differs and writes.
  if (t && (now != shown_ || language_ != language)) {
    shown_ = now;
    language_ = language;
    t->text = now ? texts.Situation(*now) : "";
  }
  bool show = t && !t->text.empty();
  for (const Ref<GameObject>& other : giveWayTo)
    if (other && other->activeInHierarchy()) show = false;
  // Compared with the current state first, so SetActive is called only on a change.
  if (GameObject* b = body.get(); b && b->activeSelf() != show) b->SetActive(show);
}
