#pragma once
// The record screen reached from the menu: shows the stored player record each time it opens.
#include "platform/core/component.h"
#include "platform/core/object.h"

class Text;

class PlayerRecordScreen : public Behaviour {
 public:
  Ref<Text> matchesPlayed;
  Ref<Text> matchesWon;
  Ref<Text> matchesLost;
  Ref<Text> tournamentsWon;
  Ref<Text> highestScore;
  Ref<Text> bestStrikeRate;
  Ref<Text> sixes;
  Ref<Text> fours;

  void OnEnable() override;
  /// Fills the texts from the stored record.
  void Refresh();
};
