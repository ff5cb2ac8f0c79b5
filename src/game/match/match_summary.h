#pragma once
// MatchSummary: what a result screen tells of the match just played: the score, the target,
// the margin and the best batter; and, after a quick match, the choice between playing again
// with the same teams and going back to the menu (a tournament goes on by itself). Filled in
// when the screen is shown, and again when the language changes while it is up.
//
// NextMatchLabel: on a screen between tournament matches, the next opponent and the target.
#include <optional>
#include <string>

#include "framework/core/translatable.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/system_language.h"

class ChaseLabel;
class GameManager;
class GameObject;
class Text;

class MatchSummary : public Behaviour {
 public:
  /// Its texts tell the margin.
  Ref<ChaseLabel> chase;
  Ref<Text> margin;
  Ref<Text> score;
  Ref<Text> bestBatter;
  /// "Play again" and "Menu"; shown after a quick match only.
  Ref<GameObject> choices;
  /// {0} team, {1} runs, {2} wickets, {3} overs, {4} target.
  Translatable scoreText;
  /// {0} name, {1} runs ("*" when not out), {2} balls faced.
  Translatable bestBatterText;

  void OnEnable() override;
  void Update() override;

  /// The batter with the most runs (fewer balls, then the earlier in the order, break a tie)
  /// among those who batted; -1 when none did.
  static int BestBatter(const GameManager& gm);

 private:
  void Fill();
  std::optional<SystemLanguage> language_;
};

class NextMatchLabel : public Behaviour {
 public:
  /// {0} the opponent, {1} the target.
  Translatable text;

  void OnEnable() override;
  void Update() override;

 private:
  void Fill();
  std::optional<SystemLanguage> language_;
};
