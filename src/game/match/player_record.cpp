/*
 * Keeps the player's lifetime results in a file, and changes them by loading, adding and saving.
 * LoadForUpdate returns nothing when an unreadable file could not be moved aside, and the two
 * Record methods then stop, so they do not overwrite it. Load turns that same case into an empty
 * record, which is meant for reading: saving it would replace the file.
 */
#include "game/match/player_record.h"

#include <exception>
#include <optional>
#include <string>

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

namespace {

std::string RecordPath() { return UtilityExtensions::dataPath() + "/" + PlayerRecord::kFileName; }

}  // namespace

std::optional<PlayerRecord> PlayerRecord::LoadForUpdate() {
  PlayerRecord r;
  const std::string path = RecordPath();
  // A first run has no record yet: that is no news for the log.
  if (!FileIO::Exists(path)) return r;
  try {
    UtilityExtensions::DeserializeFromFile(r, kFileName);
    return r;
  } catch (const std::exception& e) {
    const std::string aside = FileIO::SetAside(path);
    // An empty name means the file is still in place, where a save would destroy it.
    if (aside.empty()) {
      Log::Warning("Player record " + path + " could not be read (" + e.what() +
                   ") nor moved aside; it is left as it is and not saved over");
      return std::nullopt;
    }
    Log::Warning("Player record " + path + " could not be read (" + e.what() + "); kept as " +
                 aside + ", starting a new record");
    // A fresh record is returned and not r, which a failed read may have left partly filled.
    return PlayerRecord();
  }
}

PlayerRecord PlayerRecord::Load() { return LoadForUpdate().value_or(PlayerRecord()); }

void PlayerRecord::Save() const { UtilityExtensions::SerializeToFile(*this, kFileName); }

void PlayerRecord::AddInnings(bool won, int runs, int balls, int sixesHit, int foursHit) {
  ++matchesPlayed;
  // The conditional yields one of the two fields itself, not a copy, so the increment lands in the
  // record.
  ++(won ? matchesWon : matchesLost);
  if (runs > highestScore) highestScore = runs;
  // No balls means no rate, and the test also avoids dividing by zero. 45 runs off 30 balls give
  // 45 * 100 / 30 = 150.
  if (balls > 0) {
    float rate = static_cast<float>(runs) * 100.0f / static_cast<float>(balls);
    if (rate > bestStrikeRate) bestStrikeRate = rate;
  }
  sixes += sixesHit;
  fours += foursHit;
}

void PlayerRecord::RecordInnings(bool won, int runs, int balls, int sixesHit, int foursHit) {
  // Read from the file for each update, so there is no copy in memory to fall out of step with it.
  std::optional<PlayerRecord> r = LoadForUpdate();
  if (!r) return;
  r->AddInnings(won, runs, balls, sixesHit, foursHit);
  r->Save();
}

void PlayerRecord::RecordTournamentWin() {
  std::optional<PlayerRecord> r = LoadForUpdate();
  if (!r) return;
  // Only the tournament count changes here; the match counts are AddInnings' work.
  ++r->tournamentsWon;
  r->Save();
}
