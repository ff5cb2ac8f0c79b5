#pragma once
// How a swing was timed against the delivery it met: the moment the ball reaches the bat (from
// the delivery's own flight), the press, the contact, and the verdict a player is shown.
#include <string>

#include "game/match/pitch.h"

class GameManager;

class SwingTiming {
 public:
  enum class Verdict { None, TooEarly, Early, Perfect, Late, TooLate };
  struct Judgement {
    Verdict verdict = Verdict::None;
    int ms = 0;  ///< how far off, rounded to 10 ms (0 when perfect)
  };

  /// Within this of the sweet spot a contact is perfect (seconds).
  static constexpr float kPerfect = 0.03f;
  /// Later than this after the sweet spot the ball is long past the bat.
  static constexpr float kTooLate = 0.3f;

  /// Seconds from the release until a ball launched as `d` (of `mass`) reaches the plane
  /// z = `planeZ`; -1 when it never does. Gravity pulls along y only, so z follows the launch
  /// velocity and the force's z.
  static float ArrivalTime(const BallForce& d, float planeZ, float mass);
  /// The verdict on a contact `offset` seconds after the sweet spot; `pressedBeforeRelease`
  /// wins over any offset.
  static Judgement Judge(float offset, bool pressedBeforeRelease);
  /// The sweet spot of `p` in the match of `gm`: its arrival at the hit point's plane, for the
  /// ball's mass; -1 when it never gets there.
  static float SweetSpotOf(const Pitch& p, const GameManager* gm);
  /// Seconds from the start of a swing animation to its contact frame; 0 when the batter or the
  /// animation is missing.
  static float ContactLead(const GameManager* gm, Pitch::StrikeType side);

  // What the match tells: each release, press and contact, in game time.
  static void Release(float sweetSpot);
  static void Press();
  static void Contact();

  /// The delivery released last: its release time, sweet spot (seconds after the release) and
  /// whether one is in flight (released under 3 s ago).
  static float ReleaseTime() { return s_.releaseTime; }
  static float SweetSpot() { return s_.sweetSpot; }
  static bool InFlight();
  /// The delivery in flight has had its swing (also one pressed before its release).
  static bool Pressed() { return s_.pressed; }
  /// The latest verdict, and the game time it was given (-1: none yet).
  static const Judgement& Last() { return s_.last; }
  static float JudgedAt() { return s_.judgedAt; }

  static void Reset() { s_ = State{}; }

 private:
  struct State {
    float releaseTime = -100;
    float sweetSpot = 0;
    bool pressed = false;
    bool early = false;         // the press came before this delivery's release
    bool earlyPending = false;  // pressed while nothing was in flight
    Judgement last;
    float judgedAt = -1;
  };
  static State s_;
};
