#include "game/match/player_record.h"

#include <exception>

#include "framework/util/utility_extensions.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/services/file_io.h"

VLM_REGISTER(PlayerRecord, void)
    .Serializable()
    .Field("matchesPlayed", &PlayerRecord::matchesPlayed)
    .Field("matchesWon", &PlayerRecord::matchesWon)
    .Field("matchesLost", &PlayerRecord::matchesLost)
    .Field("tournamentsWon", &PlayerRecord::tournamentsWon)
    .Field("highestScore", &PlayerRecord::highestScore)
    .Field("bestStrikeRate", &PlayerRecord::bestStrikeRate)
    .Field("sixes", &PlayerRecord::sixes)
    .Field("fours", &PlayerRecord::fours);

PlayerRecord PlayerRecord::Load() {
  PlayerRecord r;
  // A first run has no record yet: that is no news for the log.
  if (!FileIO::Exists(UtilityExtensions::dataPath() + "/" + kFileName)) return r;
  try {
    UtilityExtensions::DeserializeFromFile(r, kFileName);
  } catch (const std::exception& e) {
    Log::Warning(std::string("The player record could not be read (") + e.what() +
                 "); starting a new one");
    r = PlayerRecord();
  }
  return r;
}

void PlayerRecord::Save() const { UtilityExtensions::SerializeToFile(*this, kFileName); }

void PlayerRecord::AddInnings(bool won, int runs, int balls, int sixesHit, int foursHit) {
  ++matchesPlayed;
  ++(won ? matchesWon : matchesLost);
  if (runs > highestScore) highestScore = runs;
  if (balls > 0) {
    float rate = static_cast<float>(runs) * 100.0f / static_cast<float>(balls);
    if (rate > bestStrikeRate) bestStrikeRate = rate;
  }
  sixes += sixesHit;
  fours += foursHit;
}

void PlayerRecord::RecordInnings(bool won, int runs, int balls, int sixesHit, int foursHit) {
  PlayerRecord r = Load();
  r.AddInnings(won, runs, balls, sixesHit, foursHit);
  r.Save();
}

void PlayerRecord::RecordTournamentWin() {
  PlayerRecord r = Load();
  ++r.tournamentsWon;
  r.Save();
}
