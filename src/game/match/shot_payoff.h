#pragma once
// ShotPayoff: what the field does once a shot's result is known. A six flies into the crowd with
// the camera after it and the crowd leaping; a four races to the rope; on a two or a three the
// batters run between the wickets while a fielder chases the ball and returns it to the keeper;
// an out sends the bails and a stump flying while the batter hangs his head. Everything goes
// back to its place when the next ball is bowled.
//
// Other components on the same object hear each payoff by name: "PayoffSix", "PayoffFour",
// "PayoffRuns" (int: the runs) and "PayoffWicket".
#include <string>
#include <vector>

#include "framework/core/translatable.h"
#include "platform/core/component.h"
#include "platform/core/math/vector3.h"

class AnimatedSprite;
class CameraFollow;
class GameObject;
class MovementCausesRolling;
class MoveTowards;
class Rigidbody;
class SpriteRenderer;
class Transform;

class ShotPayoff : public Behaviour {
 public:
  enum class Kind { None, Six, Four, Runs, Wicket };

  static Ref<ShotPayoff> single;

  // Scene settings.
  Ref<Rigidbody> ball;
  /// On the ball's picture: rolls it while it runs along the ground.
  Ref<MovementCausesRolling> ballRolling;
  Ref<CameraFollow> cameraFollow;
  Ref<AnimatedSprite> striker;
  Ref<AnimatedSprite> nonStriker;
  Ref<AnimatedSprite> keeper;
  Ref<Transform> strikerEnd;
  Ref<Transform> nonStrikerEnd;
  /// The fielders that chase (each with a MoveTowards), and where each stands between balls.
  std::vector<Ref<AnimatedSprite>> fielders;
  std::vector<Ref<Transform>> fielderHomes;
  /// Lifted on a six: the crowd's flags hang under it.
  Ref<Transform> crowd;
  float crowdLeap = 1.2f;  ///< world units at the crowd's distance
  /// Switched off while a shot plays (the zone behind the keeper that hides a missed ball).
  std::vector<Ref<GameObject>> offWhilePlaying;
  Ref<SpriteRenderer> stumps;
  /// Bails and a stump, each with a rigid body; they fly off the stumps on a wicket.
  std::vector<Ref<Rigidbody>> stumpPieces;
  /// The stamps shown for the boundaries.
  Translatable sixStamp;
  Translatable fourStamp;
  /// The field: its centre, the rope and the front of the stands, world units.
  Vector3 fieldCentre{0, 0, 10};
  float ropeRadius = 60;
  float standsRadius = 67;
  /// Metres per second.
  float runSpeed = 9;

  /// A scoring shot: `side` -1 for a swing to the left of the screen, 1 to the right.
  void Runs(int runs, int side);
  /// The batter is out: stumps fly, the batter reacts.
  void Wicket();
  /// The stamp shown for `runs` ("SIX!", "FOUR!" or the digits).
  std::string Stamp(int runs) const;
  /// Everything back where it stands between balls.
  void SnapHome();

  Kind playing() const { return kind_; }
  /// Seconds since the payoff began.
  float elapsed() const { return t_; }
  /// Runs the batters have completed in the payoff playing.
  int runsRun() const { return runsRun_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin(Kind k);
  void Launch(const Vector3& velocity);
  void PlaySix();
  void PlayFour();
  void PlayRuns();
  void StopBallAtRope();
  void SetRun(AnimatedSprite* s, Transform* to);
  bool Arrived(AnimatedSprite* s) const;
  void Animate(AnimatedSprite* s, const std::string& animation, float speed = 1);
  void SizeByEnd(AnimatedSprite* s);

  struct Home {
    Ref<Transform> who;
    Vector3 at;
  };

  Kind kind_ = Kind::None;
  float t_ = 0;
  int side_ = 1;
  int runsWanted_ = 0;
  int runsRun_ = 0;
  bool toFar_ = true;  // the striker heads for the other end
  int chaser_ = -1;
  int piecesToLaunch_ = 0;  // frames until the stump pieces get their push
  enum class Chase { None, Running, Holding, Thrown, Home } chase_ = Chase::None;
  float chaseT_ = 0;
  float crowdRest_ = 0;
  Vector3 strikerScale_{1, 1, 1};
  Vector3 nonStrikerScale_{1, 1, 1};
  bool wasBowlOver_ = true;
  std::vector<Home> homes_;
};
