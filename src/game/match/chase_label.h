#pragma once
// ChaseLabel: beside the scoreboard, what the batting side still needs ("Need 23 from 14"),
// and once the innings is decided, how it ended. The figures are read from the match
// controller every frame, so the line follows every change of runs, balls and wickets, and it
// is written again when the language changes. The words come from the language tables.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/translatable.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/system_language.h"

class GameManager;
class GameObject;
class Text;

/// Where a chase stands, in figures.
struct ChaseState {
  int runs = 0;
  int target = 0;        ///< the runs to pass; INT_MAX when the match cannot be won on runs
  int ballsLeft = 0;     ///< deliveries not yet finished
  int ballsToSpare = 0;  ///< deliveries not yet started: what a win leaves over
  int wicketsInHand = 0;
  bool over = false;  ///< the innings has ended, or the target is passed
  bool won = false;
  bool operator==(const ChaseState&) const = default;

  /// Runs still needed to pass the target (one more than to reach it).
  int64_t Needed() const { return static_cast<int64_t>(target) - runs + 1; }
  bool HasTarget() const;
  /// The chase of `gm`'s innings; none while it has no batting or no fielding team.
  static std::optional<ChaseState> Of(const GameManager& gm);
};

/// The table entries a chase is told in; each phrase gets its figures as {0}.
struct ChaseTexts {
  Translatable need;          ///< "Need {0} {1}": runs, then fromBalls or lastBall
  Translatable fromBalls;     ///< "from {0}"
  Translatable lastBall;      ///< "off the last ball"
  Translatable level;         ///< "Scores level: 1 to win {0}": fromBalls or lastBall
  Translatable won;           ///< said once the target is passed
  Translatable wonBy;         ///< "Won by {0} {1}": wickets, then the balls to spare
  Translatable wickets;       ///< "{0} wickets"
  Translatable wicket;        ///< "1 wicket"
  Translatable ballsToSpare;  ///< "with {0} balls to spare"
  Translatable ballToSpare;   ///< "with 1 ball to spare"
  Translatable lostByRuns;    ///< "Lost by {0} runs"
  Translatable lostByRun;     ///< "Lost by 1 run"
  Translatable tied;          ///< scores level at the end: not enough to win

  /// The line during the innings, and once it is decided: the won text or the margin of the
  /// loss. Empty without a target that can be passed.
  std::string Situation(const ChaseState& s) const;
  /// How the match ended: "Won by 6 wickets with 9 balls to spare", "Lost by 12 runs", ...
  std::string Margin(const ChaseState& s) const;

 private:
  std::string BallsLeft(int balls) const;
};

class ChaseLabel : public Behaviour {
 public:
  Ref<Text> text;
  /// Shown while there is something to say.
  Ref<GameObject> body;
  /// Hidden while any of these is up: they stand where the label does on some screens.
  std::vector<Ref<GameObject>> giveWayTo;
  ChaseTexts texts;

  void LateUpdate() override;

 private:
  std::optional<ChaseState> shown_;
  std::optional<SystemLanguage> language_;
};
