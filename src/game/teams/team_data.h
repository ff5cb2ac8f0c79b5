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
};

class TeamData : public MonoBehaviour {
 public:
  /// The live list of teams, set on creation.
  static Ref<TeamData> single;

  /// The definition text (scene setting).
  Ref<TextAsset> readFrom;
  /// Filled on creation, in text order; never changed afterwards.
  std::vector<Team> teams;

  /// Sets `single` and reads `readFrom`. A line that cannot be read stops the reading: the
  /// teams before it stay and the error reaches the engine, which logs it.
  void Awake() override;

  /// Appends the teams of `text` to `teams`. Throws at the first line it cannot read
  /// (TypeConversionError for a number, IndexError for a missing part); what was read before
  /// stays in `teams`.
  static void Parse(const std::string& text, std::vector<Team>& teams);
};
