/*
 * Puts the stored player record on screen as text. Enabling the component calls Refresh, which
 * loads the record anew and passes each figure to Show; no copy is kept between openings, so a
 * match saved in the meantime appears the next time.
 */
#include "game/match/player_record_screen.h"

#include <string>

#include "game/match/player_record.h"
#include "platform/core/number_format.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(PlayerRecordScreen, Behaviour)
    .Field("matchesPlayed", &PlayerRecordScreen::matchesPlayed)
    .Field("matchesWon", &PlayerRecordScreen::matchesWon)
    .Field("matchesLost", &PlayerRecordScreen::matchesLost)
    .Field("tournamentsWon", &PlayerRecordScreen::tournamentsWon)
    .Field("highestScore", &PlayerRecordScreen::highestScore)
    .Field("bestStrikeRate", &PlayerRecordScreen::bestStrikeRate)
    .Field("sixes", &PlayerRecordScreen::sixes)
    .Field("fours", &PlayerRecordScreen::fours)
    .Method("Refresh", &PlayerRecordScreen::Refresh);

namespace {
// A reference that gives null is skipped, so a scene may leave out one figure and still show the
// others.
void Show(const Ref<Text>& t, const std::string& value) {
  if (Text* text = t.get()) text->text = value;
}
}  // namespace

void PlayerRecordScreen::OnEnable() { Refresh(); }

void PlayerRecordScreen::Refresh() {
  const PlayerRecord r = PlayerRecord::Load();
  Show(matchesPlayed, std::to_string(r.matchesPlayed));
  Show(matchesWon, std::to_string(r.matchesWon));
  Show(matchesLost, std::to_string(r.matchesLost));
  Show(tournamentsWon, std::to_string(r.tournamentsWon));
  Show(highestScore, std::to_string(r.highestScore));
  // The only float among the figures: std::to_string would print six decimals, 133.5 as
  // 133.500000.
  Show(bestStrikeRate, NumberFormat::Format(r.bestStrikeRate, "N1"));
  Show(sixes, std::to_string(r.sixes));
  Show(fours, std::to_string(r.fours));
}
