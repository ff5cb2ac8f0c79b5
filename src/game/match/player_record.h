#pragma once
// The player's record over every match played: one file below the data folder, read and
// written whole. Fields added in later versions read as their defaults from an older file.
#include <optional>
#include <string>

struct PlayerRecord {
  /// Below the data folder.
  static constexpr const char* kFileName = "record/player_record.bin";

  int matchesPlayed = 0;
  int matchesWon = 0;
  int matchesLost = 0;
  int tournamentsWon = 0;
  /// Most runs of one innings.
  int highestScore = 0;
  /// Best runs per hundred balls of one innings that faced a ball.
  float bestStrikeRate = 0;
  int sixes = 0;
  int fours = 0;

  /// The stored record; a new one when there is none. A file that cannot be read is reported
  /// as a warning, kept beside it as <file>.damaged (.damaged.1, ...) and counts as none.
  static PlayerRecord Load();
  /// Writes the whole record atomically: a crash leaves the old file or the new one.
  void Save() const;

  /// Counts one finished innings of the player's team.
  void AddInnings(bool won, int runs, int balls, int sixesHit, int foursHit);

  /// Load, add, save: what the game does at the end of a match and of a won tournament.
  static void RecordInnings(bool won, int runs, int balls, int sixesHit, int foursHit);
  static void RecordTournamentWin();

 private:
  /// As Load, but none when a file that cannot be read could not be moved aside either: the
  /// game then leaves it alone rather than saving over it.
  static std::optional<PlayerRecord> LoadForUpdate();
};
