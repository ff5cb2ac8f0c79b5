/*
 * Writes result texts from the GameManager's teams, batter panels and chase state. Both components
 * fill on being enabled, then compare the language noted by that fill with the current one each
 * frame and fill again only when it differs. Figures that change while a screen is up are
 * therefore not picked up by themselves. A player and a batter panel belong together by sharing
 * one index.
 */
#include "game/match/match_summary.h"

#include <climits>

#include "framework/core/translator.h"
#include "game/match/batter_panel.h"
#include "game/match/chase_label.h"
#include "game/match/game_manager.h"
#include "game/teams/team_data.h"
#include "platform/core/game_object.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(MatchSummary, Behaviour)
    .Field("chase", &MatchSummary::chase)
    .Field("margin", &MatchSummary::margin)
    .Field("score", &MatchSummary::score)
    .Field("bestBatter", &MatchSummary::bestBatter)
    .Field("choices", &MatchSummary::choices)
    .Field("scoreText", &MatchSummary::scoreText)
    .Field("bestBatterText", &MatchSummary::bestBatterText);

VLM_REGISTER(NextMatchLabel, Behaviour).Field("text", &NextMatchLabel::text);

namespace {

void Write(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}

// There may be fewer panels than players: an index past the end gives null, as an empty reference
// does.
BatterPanel* PanelOf(const GameManager& gm, size_t i) {
  const auto& panels = gm.uiInfo.batterPanels;
  return i < panels.size() ? panels[i].get() : nullptr;
}

}  // namespace

int MatchSummary::BestBatter(const GameManager& gm) {
  const Team* team = gm.PlayerTeam();
  if (!team) return -1;
  // Starting at -1 runs lets a batter out for 0 become the best; bestBalls is compared only when
  // runs are equal, so its start value never decides.
  int best = -1, bestRuns = -1, bestBalls = 0;
  for (size_t i = 0; i < team->players.size(); ++i) {
    const BatterPanel* p = PanelOf(gm, i);
    // A batter out without facing a ball counts as having batted; one with no balls and not out is
    // passed over.
    if (!p || (p->Balls() == 0 && !team->players[i].isOut)) continue;  // did not bat
    // After 30 off 20, a later 30 off 18 takes the lead; a further 30 off 18 does not, as the
    // comparison is strict.
    if (p->Runs() > bestRuns || (p->Runs() == bestRuns && p->Balls() < bestBalls)) {
      best = static_cast<int>(i);
      bestRuns = p->Runs();
      bestBalls = p->Balls();
    }
  }
  return best;
}

void MatchSummary::OnEnable() { Fill(); }

void MatchSummary::Update() {
  if (language_ != Translator::Language()) Fill();
}

void MatchSummary::Fill() {
  // Noted before the early return below, or Update would call Fill again every frame while there
  // is no result to show.
  language_ = Translator::Language();
  GameManager* gm = GameManager::single.get();
  std::optional<ChaseState> s = gm ? ChaseState::Of(*gm) : std::nullopt;
  // Shown before any innings was played (a layout being looked at): the screen's own words.
  if (!s || !gm->GameIsOver() || gm->BallsThrown() == 0) {
    for (const Ref<Text>* t : {&margin, &score, &bestBatter}) Write(*t, "");
    // Without a GameManager the choices show, as they do after a quick match.
    if (GameObject* c = choices.get()) c->SetActive(!gm || !gm->IsTourney());
    return;
  }
  if (ChaseLabel* c = chase.get()) Write(margin, c->texts.Margin(*s));
  const Team* team = gm->PlayerTeam();
  // The current over is not yet complete, so one is taken off: CurrentOver 5 with
  // currentPitchInOver 3 reads 4.3.
  const std::string overs =
      std::to_string(gm->CurrentOver() - 1) + "." + std::to_string(gm->currentPitchInOver());
  // Wickets lost are worked out from those in hand, with one player taken off because the last
  // cannot bat alone: 11 players and 4 in hand give 11 - 1 - 4 = 6. A dash stands in when there is
  // no target.
  Write(score, scoreText.WithArgs(
                   {team->name, std::to_string(s->runs),
                    std::to_string(static_cast<int>(team->players.size()) - 1 - s->wicketsInHand),
                    overs, s->HasTarget() ? std::to_string(s->target) : "-"}));
  int best = BestBatter(*gm);
  if (best >= 0) {
    // BestBatter returns only an index that has both a player and a panel, so p is not null here.
    const BatterPanel* p = PanelOf(*gm, static_cast<size_t>(best));
    const Player& player = team->players[static_cast<size_t>(best)];
    Write(bestBatter, bestBatterText.WithArgs(
                          {player.name, std::to_string(p->Runs()) + (player.isOut ? "" : "*"),
                           std::to_string(p->Balls())}));
  } else {
    Write(bestBatter, "");
  }
  if (GameObject* c = choices.get()) c->SetActive(!gm->IsTourney());
}

void NextMatchLabel::OnEnable() { Fill(); }

void NextMatchLabel::Update() {
  if (language_ != Translator::Language()) Fill();
}

void NextMatchLabel::Fill() {
  language_ = Translator::Language();
  Text* t = GetComponent<Text>();
  if (!t) return;
  GameManager* gm = GameManager::single.get();
  const Team* opponent = gm ? gm->FieldTeam() : nullptr;
  // INT_MAX stands for no target; then, or without an opponent, the label is emptied.
  int target = gm ? gm->target() : INT_MAX;
  t->text =
      opponent && target < INT_MAX ? text.WithArgs({opponent->name, std::to_string(target)}) : "";
}
