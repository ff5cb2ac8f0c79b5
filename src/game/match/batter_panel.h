#pragma once
// BatterPanel: one row of the batting card (name, out reason, runs, balls, strike rate, fours,
// sixes, fall of wicket). Writing a counter property updates its text at once.
#include "framework/core/vlm_behaviour.h"
#include "platform/core/object.h"

class GameObject;
class Image;
class Text;

class BatterPanel : public VLMBehaviour {
 public:
  Ref<Text> tName;
  Ref<Text> tOutReason;
  Ref<Text> tRuns;
  Ref<Text> tBalls;
  Ref<Text> tSR;
  Ref<Text> tFours;
  Ref<Text> tSixes;
  Ref<Text> tFOW;
  Ref<Image> colorThisToShowOutStatus;
  Ref<GameObject> enableToHighlight;

  int Runs() const { return iRuns; }
  void SetRuns(int v);
  int Balls() const { return iBalls; }
  void SetBalls(int v);
  int Fours() const { return iFours; }
  void SetFours(int v);
  int Sixes() const { return iSixes; }
  void SetSixes(int v);
  /// Write only: the team total when this batter got out.
  void SetFallOfWicket(int v);

  /// Zeroes every counter and clears the out reason.
  void Reset();

 private:
  void UpdateStrikeRate();

  int iRuns = 0;
  int iBalls = 0;
  int iFours = 0;
  int iSixes = 0;
};
