#pragma once
// The teams of the game, read from the team definition text. A team is referred to everywhere
// by its team index, its position in TeamData::single->teams.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math/color.h"
#include "platform/core/object.h"

class TextAsset;

struct Player {
  std::string name;
  /// Out in the current innings (match state).
  bool isOut = false;
  /// Line of the definition text it was read from (1-based; 0 when not read from a text).
  int line = 0;
};

struct Team {
  std::string name;
  std::string shortName;
  /// Strength in percent: the chance that a drawn team is accepted as a pool qualifier.
  int skill = 0;
  Color jersey{0, 0, 0, 0};  ///< "_Primary"
  Color sleeve{0, 0, 0, 0};  ///< "_Secondary"
  Color skin{0, 0, 0, 0};    ///< "_Skin"
  /// Batting order; the fielding side bowls in this order too.
  std::vector<Player> players;
  /// Line of the team's header in the definition text (1-based; 0 when not read from a text).
  int line = 0;
};

class TeamData : public MonoBehaviour {
 public:
  /// The live list of teams, set on creation.
  static Ref<TeamData> single;

  /// The definition text (scene setting).
  Ref<TextAsset> readFrom;
  /// Filled on creation, in text order; never changed afterwards.
  std::vector<Team> teams;
  /// Why the list cannot be played with (logged once, shown on the menu); empty when it can.
  std::string problem;

  /// Sets `single` and reads `readFrom`. A line that cannot be read stops the reading: the
  /// teams before it stay. The list is then checked; the first failure becomes `problem`.
  void Awake() override;

  /// Appends the teams of `text` to `teams`. Throws at the first line it cannot read
  /// (TypeConversionError for a number, IndexError for a missing part); what was read before
  /// stays in `teams`, and `stoppedAt` (when given) holds the line that failed.
  static void Parse(const std::string& text, std::vector<Team>& teams, int* stoppedAt = nullptr);

  /// What a match needs of the list: at least six teams, two players a side, names without
  /// control characters. The first failure, naming the team and its line; empty when none.
  static std::string Check(const std::vector<Team>& teams, const std::string& listName);
  /// The quick match draws its opponent among the first six teams.
  static constexpr int kMinTeams = 6;
  static constexpr int kMinPlayers = 2;
};
