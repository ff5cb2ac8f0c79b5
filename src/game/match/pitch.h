#pragma once
// A delivery type (Pitch) with its timing windows, and the delivery catalogue PitchData.
#include <vector>

#include "framework/util/ranges.h"
#include "game/match/ball_force.h"
#include "platform/core/component.h"

struct Pitch : BallForce {
  /// Swing side; a window with Either accepts both.
  VLM_ENUM(StrikeType, Either = 0, Left = 1, Right = 2);

  /// One timing window, seconds after the release.
  struct StrikeTime {
    FloatRange time;
    StrikeType onInputType = StrikeType::Either;
    HitData::HitType hitType = HitData::HitType::NONE;
  };

  std::vector<StrikeTime> strikeTimes;  ///< searched in order; the first match wins
  bool hitsWicket = false;              ///< hits the stumps when not hit
  float hitsWicketAtTime = 1;           ///< seconds after the release

  /// Launch as a delivery, then remember the release time.
  void Execute(GameObject* ball) override;
  /// A delivery always flies as its entry says (its pace and length are what the batter times),
  /// and bounces off the pitch when the ball carries a DeliveryBounce.
  void ExecuteForceOnly(GameObject* ball) override;
  /// The hit type of a contact now with a swing to `strike`; NONE outside every window.
  HitData::HitType AttemptHit(StrikeType strike) const;
  /// The window lookup for a contact `t` seconds after the release.
  HitData::HitType HitTypeAt(float t, StrikeType strike) const;

  float pitchStartTime = 0;  ///< game time of this entry's latest release
};

class PitchData : public Behaviour {
 public:
  std::vector<Pitch> pitches;
};
