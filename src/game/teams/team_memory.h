#pragma once
// TeamMemory: the teams last chosen for a match, kept in the preferences store so that the menu
// offers them again when it comes back after a match and after a restart; and, for one reload
// of the scene, the teams of a match the player asked to play again.
//
// A team is kept by its index and its name in the team list, so that an edited list does not
// quietly offer another team in its place: the index is taken while it still names that team,
// else the first team of that name; a name the list no longer holds is dropped with a warning.
#include <string>
#include <vector>

struct Team;

struct TeamMemory {
  static constexpr const char* kBattingKey = "lastBattingTeam";
  static constexpr const char* kBattingNameKey = "lastBattingTeamName";
  static constexpr const char* kOpponentKey = "lastOpponent";
  static constexpr const char* kOpponentNameKey = "lastOpponentName";

  /// Keeps `batting` and `opponent` (-1: none chosen, the quick match draws one) of `teams` and
  /// writes the store.
  static void Remember(const std::vector<Team>& teams, int batting, int opponent);
  /// The teams kept, as indices into `teams` (`opponent` -1 when none was chosen); false when
  /// no batting team is kept that the list still holds.
  static bool Recall(const std::vector<Team>& teams, int& batting, int& opponent);

  /// Asks for the match between `batting` and `opponent` to start again once the scene has
  /// been reloaded.
  static void RequestReplay(int batting, int opponent);
  /// The replay asked for, once; false when none is waiting.
  static bool TakeReplay(int& batting, int& opponent);
  /// Forgets a replay asked for (the engine's reset does it too).
  static void ResetShared();
};
