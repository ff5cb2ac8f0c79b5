#pragma once
// Launch records of the ball (BallForce, and its hit form Hit) and the hit catalogue HitData,
// one launch per hit type. The flight is for show: runs and wickets come from timing windows.
#include <string>
#include <vector>

#include "framework/devtools/persistent_debug_line.h"
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"
#include "platform/reflect/reflect.h"

class Ball;
class GameObject;

struct BallForce {
  /// One entry of `lineSegments`: the records keep their map as key-ordered pairs.
  struct SegmentEntry {
    float key = 0;
    PersistentDebugLine::Segment value;
  };

  std::string name;
  bool simulate = false;  ///< kept for scene data; no effect on play
  Vector3 ballOrigin;     ///< world position a delivery starts from
  Vector3 ballVelocity;   ///< world units per second
  Vector3 ballForce;      ///< constant force during the flight
  /// Map from float to segment, kept for scene data; no effect on play.
  std::vector<SegmentEntry> lineSegments;

  virtual ~BallForce() = default;

  /// Delivery launch: places the ball at ballOrigin, sets its motion and starts the
  /// three-second delivery timer on the match's GameManager (none without one).
  virtual void Execute(GameObject* ball);
  /// Motion only. Two launches in three use the fixed velocity (1, 0, -25).
  virtual void ExecuteForceOnly(GameObject* ball);
  void Simulate() {}

 private:
  static Task EndBowlSoon();
  bool simming = false;
  bool stopsim = false;
};

/// A hit launch: starts from the hit point (HitData's object), never starts a timer.
struct Hit : BallForce {
  void ExecuteForceOnly(GameObject* ball) override;
};

class HitData : public Behaviour {
 public:
  VLM_ENUM(HitType, sixRightBack = 0, sixLeftBack = 1, sixRightFront = 2, sixLeftFront = 3,
           fourRightWall = 4, fourLeftWall = 5, threeRight = 6, threeLeft = 7, twoRightFielder = 8,
           twoLeftFielder = 9, outLeft = 10, outRight = 11, outRight2 = 12, outLeft2 = 13,
           NONE = 14);
  /// What a hit type scores, from the first of "six", "four", "three", "two", "out" in its name.
  enum class Outcome { Six, Four, Three, Two, Out, None };
  static Outcome OutcomeOf(HitType t);
  static const char* NameOf(HitType t);

  static Ref<HitData> single;

  Ref<Ball> ballTemplate;  ///< not read
  bool nothing = false;    ///< not read
  std::vector<Hit> hits;   ///< indexed by HitType, entries 0..13

  static Hit& HitForType(HitType type);
  void SimulateAll() {}

  void Awake() override;
};
