/*
 * Stores the last chosen teams in the preferences and hands a replay request across a scene
 * reload. Remember writes an index and a name for each side, and Recall resolves them against the
 * current list, with the name deciding over the index. The replay lives in a file-level variable
 * instead, so it is not kept after the program ends, and taking it or a reset clears it.
 */
#include "game/teams/team_memory.h"

#include "game/teams/team_data.h"
#include "game/teams/team_name_entry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"

namespace {

struct Replay {
  bool asked = false;
  int batting = -1;
  int opponent = -1;
};
Replay replay;

// The team's name in the list: a side renamed for a tournament is kept by the name it renames.
std::string ListName(const Team& t) {
  // If the list's "Reds" plays as "Foxes", "Reds" is kept, the name a freshly read list holds.
  std::string of = PlayerPrefs::GetString(TeamNameEntry::kNameOfKey);
  if (!of.empty() && t.name == PlayerPrefs::GetString(TeamNameEntry::kNameKey)) return of;
  return t.name;
}

void Keep(const std::vector<Team>& teams, int index, const char* key, const char* nameKey) {
  bool valid = index >= 0 && index < static_cast<int>(teams.size());
  // An invalid index overwrites the older choice with -1 and an empty name, which Find reads as
  // none.
  PlayerPrefs::SetInt(key, valid ? index : -1);
  PlayerPrefs::SetString(nameKey, valid ? ListName(teams[static_cast<size_t>(index)]) : "");
}

// -1 when nothing is kept under the keys or the list no longer holds the team kept.
int Find(const std::vector<Team>& teams, const char* key, const char* nameKey) {
  if (!PlayerPrefs::HasKey(nameKey)) return -1;
  const std::string name = PlayerPrefs::GetString(nameKey);
  if (name.empty()) return -1;
  const int n = static_cast<int>(teams.size());
  int index = PlayerPrefs::GetInt(key, -1);
  if (index >= 0 && index < n && teams[static_cast<size_t>(index)].name == name) return index;
  // Reached when the list has shifted: a team kept at 3 and now at 4 is found by name.
  for (int i = 0; i < n; ++i)
    if (teams[static_cast<size_t>(i)].name == name) return i;
  Log::Warning("The team '" + name + "' kept in the preferences (" + nameKey +
               ") is not in the team list any more; it is not offered");
  return -1;
}

}  // namespace

VLM_ON_RESET({ TeamMemory::ResetShared(); });

void TeamMemory::Remember(const std::vector<Team>& teams, int batting, int opponent) {
  Keep(teams, batting, kBattingKey, kBattingNameKey);
  Keep(teams, opponent == batting ? -1 : opponent, kOpponentKey, kOpponentNameKey);
  PlayerPrefs::Save();
}

bool TeamMemory::Recall(const std::vector<Team>& teams, int& batting, int& opponent) {
  int b = Find(teams, kBattingKey, kBattingNameKey);
  // Returns before either output is written, so the caller's values stay as they were; a missing
  // opponent alone does not fail.
  if (b < 0) return false;
  int o = Find(teams, kOpponentKey, kOpponentNameKey);
  batting = b;
  opponent = o == b ? -1 : o;
  return true;
}

void TeamMemory::RequestReplay(int batting, int opponent) { replay = {true, batting, opponent}; }

bool TeamMemory::TakeReplay(int& batting, int& opponent) {
  if (!replay.asked) return false;
  batting = replay.batting;
  opponent = replay.opponent;
  replay = {};
  return true;
}

void TeamMemory::ResetShared() { replay = {}; }
