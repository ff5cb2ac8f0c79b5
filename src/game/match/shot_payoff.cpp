/*
 * Acts out the result of a shot on the field. Runs or Wicket starts a payoff: Begin resets the
 * field through SnapHome and sets kind_, the first launches and animations follow, and a message
 * tells the other components. Update then advances the payoff frame by frame, while MoveTowards
 * targets steer the batters and the chasing fielder. When GameManager reports that a new ball is
 * under way, SnapHome puts everything back to the places and sizes Start recorded, so Start must
 * run before the first payoff.
 */
#include "game/match/shot_payoff.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/animated_sprite.h"
#include "framework/motion/move_towards.h"
#include "game/match/camera_follow.h"
#include "game/match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"
#include "platform/render/renderer.h"

VLM_REGISTER(ShotPayoff, Behaviour)
    .Field("ball", &ShotPayoff::ball)
    .Field("ballRolling", &ShotPayoff::ballRolling)
    .Field("cameraFollow", &ShotPayoff::cameraFollow)
    .Field("striker", &ShotPayoff::striker)
    .Field("nonStriker", &ShotPayoff::nonStriker)
    .Field("keeper", &ShotPayoff::keeper)
    .Field("strikerEnd", &ShotPayoff::strikerEnd)
    .Field("nonStrikerEnd", &ShotPayoff::nonStrikerEnd)
    .Field("fielders", &ShotPayoff::fielders)
    .Field("fielderHomes", &ShotPayoff::fielderHomes)
    .Field("crowd", &ShotPayoff::crowd)
    .Field("crowdLeap", &ShotPayoff::crowdLeap)
    .Field("offWhilePlaying", &ShotPayoff::offWhilePlaying)
    .Field("stumps", &ShotPayoff::stumps)
    .Field("stumpPieces", &ShotPayoff::stumpPieces)
    .Field("sixStamp", &ShotPayoff::sixStamp)
    .Field("fourStamp", &ShotPayoff::fourStamp)
    .Field("fieldCentre", &ShotPayoff::fieldCentre)
    .Field("ropeRadius", &ShotPayoff::ropeRadius)
    .Field("standsRadius", &ShotPayoff::standsRadius)
    .Field("runSpeed", &ShotPayoff::runSpeed)
    .Method("SnapHome", &ShotPayoff::SnapHome)
    .Method("Wicket", &ShotPayoff::Wicket);

Ref<ShotPayoff> ShotPayoff::single;

VLM_ON_RESET({ ShotPayoff::single = nullptr; });

namespace {

// Seconds the return throw takes from the fielder's hands to the keeper's gloves.
constexpr float kThrowTime = 0.8f;
// How long the fielder holds the ball before he throws it in.
constexpr float kHoldTime = 0.3f;

// Distance on the ground, height ignored: 3 apart in x and 4 in z is 5, however high the ball
// flies.
float FlatDistance(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Passes null through, so callers need one check for a missing sprite and a missing MoveTowards
// alike.
MoveTowards* Mover(AnimatedSprite* s) { return s ? s->GetComponent<MoveTowards>() : nullptr; }

}  // namespace

void ShotPayoff::Awake() { single = this; }

void ShotPayoff::OnDestroy() {
  // Cleared only if it still points here, so destroying an older instance does not drop a newer
  // one.
  if (single.get() == this) single = nullptr;
}

void ShotPayoff::Start() {
  // Where everyone stands now is where they go back to.
  auto keep = [this](Transform* t) {
    // SnapHome walks this list, so whatever is missing from it is not moved back.
    if (t) homes_.push_back({t, t->position()});
  };
  for (auto& f : fielders) keep(f ? f->transform() : nullptr);
  keep(striker ? striker->transform() : nullptr);
  keep(nonStriker ? nonStriker->transform() : nullptr);
  keep(keeper ? keeper->transform() : nullptr);
  for (auto& p : stumpPieces) {
    if (!p) continue;
    keep(p->transform());
    // The pieces stay hidden until Wicket places them on the stumps.
    p->gameObject()->SetActive(false);
  }
  if (crowd) crowdRest_ = crowd->localPosition.y;
  if (striker) strikerScale_ = striker->transform()->localScale;
  if (nonStriker) nonStrikerScale_ = nonStriker->transform()->localScale;
}

// The batter at the striker's end is drawn larger than life, the other life-size; a batter
// running between them takes the size of where he is, so that neither looms or shrinks.
void ShotPayoff::SizeByEnd(AnimatedSprite* s) {
  if (!s || !strikerEnd || !nonStrikerEnd) return;
  float z0 = strikerEnd->position().z, z1 = nonStrikerEnd->position().z;
  // With both ends at the same z the division below has no meaning, so the size is left alone.
  if (std::fabs(z1 - z0) < 1e-3f) return;
  // Only z counts. With the ends at z 0 and 20, a batter at 5 gets t = 0.25, a quarter of the way
  // from the striker's size to the other; the clamp holds the size beyond either end.
  float t = std::clamp((s->transform()->position().z - z0) / (z1 - z0), 0.0f, 1.0f);
  s->transform()->localScale = Vector3::Lerp(strikerScale_, nonStrikerScale_, t);
}

// Only exactly 6 and 4 have stamps; any other number, or a stamp without a translator, shows as
// digits.
std::string ShotPayoff::Stamp(int runs) const {
  if (runs == 6 && sixStamp.translator) return sixStamp.ToString();
  if (runs == 4 && fourStamp.translator) return fourStamp.ToString();
  return std::to_string(runs);
}

// A missing sprite or an animation it does not have is skipped, so the payoff goes on without that
// movement.
void ShotPayoff::Animate(AnimatedSprite* s, const std::string& animation, float speed) {
  if (s && s->HasAnimation(animation)) s->PlayAnimation(animation, 0, speed);
}

// SnapHome comes first because it clears kind_ and switches the offWhilePlaying objects on; run
// later, it would undo the lines below it.
void ShotPayoff::Begin(Kind k) {
  SnapHome();
  kind_ = k;
  t_ = 0;
  for (auto& g : offWhilePlaying)
    if (g) g->SetActive(false);
}

void ShotPayoff::Launch(const Vector3& velocity) {
  Rigidbody* rb = ball.get();
  if (!rb) return;
  // The hit's own flight is for show; the payoff's replaces it, under gravity alone.
  if (auto* f = rb->GetComponent<ConstantForce>()) f->force = Vector3(0, 0, 0);
  // Replaces the velocity instead of adding to it, so the path does not depend on how the ball was
  // struck.
  rb->SetVelocity(velocity);
}

// Six or more plays as a six, exactly 4 as a four, and 1, 2, 3 or 5 as running. With 0 or less no
// payoff begins and one already playing goes on. A side of 0 counts as 1.
void ShotPayoff::Runs(int runs, int side) {
  side_ = side < 0 ? -1 : 1;
  if (runs >= 6) {
    // Begin must precede PlaySix, since its reset releases the camera that PlaySix sets following
    // the ball. The message goes last, so listeners find the payoff already under way.
    Begin(Kind::Six);
    PlaySix();
    gameObject()->SendMessage("PayoffSix", SendMessageOptions::DontRequireReceiver);
  } else if (runs == 4) {
    Begin(Kind::Four);
    PlayFour();
    gameObject()->SendMessage("PayoffFour", SendMessageOptions::DontRequireReceiver);
  } else if (runs > 0) {
    Begin(Kind::Runs);
    runsWanted_ = runs;
    PlayRuns();
    gameObject()->SendMessage("PayoffRuns", MessageArg(runs),
                              SendMessageOptions::DontRequireReceiver);
  }
}

// The camera looks down the pitch from behind the bowler, so a shot to the left of the screen
// goes towards world +x.
void ShotPayoff::PlaySix() {
  // High over the keeper's head and into the stands behind him.
  Launch(Vector3(-side_ * 7.0f, 13.5f, -31));
  if (CameraFollow* c = cameraFollow.get(); c && ball) c->Follow(ball->transform());
}

// For a swing to the left side_ is -1, so the launch has x = +6.5. From then on StopBallAtRope,
// called by Update, keeps the pace up and ends the run at the rope.
void ShotPayoff::PlayFour() {
  // Along the ground past the keeper, fine of the wicket.
  Launch(Vector3(-side_ * 6.5f, 1.5f, -23));
  if (MovementCausesRolling* r = ballRolling.get()) r->SetEnabled(true);
  if (CameraFollow* c = cameraFollow.get(); c && ball) c->Follow(ball->transform());
}

void ShotPayoff::PlayRuns() {
  // The ring fielder on the side of the shot chases it; the ball stops short of the rope.
  chaser_ = -1;
  // Lower than any score on the field, so the first usable fielder always becomes the candidate.
  float best = -1e9f;
  for (size_t i = 0; i < fielders.size(); ++i) {
    AnimatedSprite* f = fielders[i].get();
    if (!f || !Mover(f)) continue;
    Vector3 p = f->transform()->position();
    // The 100 puts the shot's side ahead of differences in z below that; within a side the largest
    // z wins. For a left swing a fielder at x 5, z 12 scores 112 and one at x -5, z 30 scores 30.
    // Equal scores keep the earlier fielder.
    float score = p.z + (p.x * -side_ > 0 ? 100 : 0);
    if (score > best) best = score, chaser_ = static_cast<int>(i);
  }
  // Without a fielder or a ball there is no chase, but the batters still run.
  if (chaser_ >= 0 && ball) {
    AnimatedSprite* f = fielders[static_cast<size_t>(chaser_)].get();
    Vector3 from = ball->transform()->position(), to = f->transform()->position();
    Vector3 d(to.x - from.x, 0, to.z - from.z);
    float len = d.magnitude();
    // A ball already at his position has no direction to normalise; d then stays as it is, nearly
    // zero.
    if (len > 1e-3f) d = d * (1 / len);
    // Wide of him, so that he has to run for it.
    Vector3 aim = to + d * 4 + Vector3(-side_ * 3.0f, 0, 0) - from;
    // Flattened before normalising, so the whole 12 is speed along the ground and the small lift
    // is added separately.
    aim.y = 0;
    Launch(aim.normalized() * 12 + Vector3(0, 1.5f, 0));
    // The target is the ball's own transform, not a fixed spot, so it moves with the ball.
    Mover(f)->target = ball->transform();
    Animate(f, "Run");
    chase_ = Chase::Running;
    chaseT_ = 0;
  }
  if (MovementCausesRolling* r = ballRolling.get()) r->SetEnabled(true);
  runsRun_ = 0;
  // Must match the two targets set below: Update flips it after each run to send the batters back.
  toFar_ = true;
  SetRun(striker.get(), nonStrikerEnd.get());
  SetRun(nonStriker.get(), strikerEnd.get());
}

// Sends a batter to an end, or with a null target stops him and puts him in his stance. Without a
// MoveTowards nothing happens, not even the animation.
void ShotPayoff::SetRun(AnimatedSprite* s, Transform* to) {
  MoveTowards* m = Mover(s);
  if (!m) return;
  m->speed = runSpeed;
  m->target = to;
  if (to)
    Animate(s, "Run");
  else
    Animate(s, "Stance");
}

bool ShotPayoff::Arrived(AnimatedSprite* s) const {
  MoveTowards* m = Mover(s);
  // Someone who cannot move or has no target counts as arrived, so a missing batter does not hold
  // up the other's runs.
  if (!m || !m->target) return true;
  return FlatDistance(s->transform()->position(), m->target->position()) < 0.05f;
}

void ShotPayoff::Wicket() {
  Begin(Kind::Wicket);
  Animate(striker.get(), "Out", 0.35f);
  if (Transform* base = stumps ? stumps->transform() : nullptr) {
    // Bails first, then the middle stump: each off in its own direction, turning as it goes.
    static const Vector3 offsets[] = {
        {-0.12f, 0.8f, 0.15f}, {0.12f, 0.8f, 0.15f}, {0, 0.5f, -0.1f}};
    for (size_t i = 0; i < stumpPieces.size(); ++i) {
      Rigidbody* p = stumpPieces[i].get();
      if (!p) continue;
      // Pieces after the third share the last offset, and in Update its push and spin too.
      size_t k = std::min<size_t>(i, 2);
      p->transform()->SetPosition(base->position() + offsets[k]);
      p->transform()->SetRotation(base->rotation());
      p->gameObject()->SetActive(true);
      // The transform was set while the piece was off; the body gets the same pose once it is on,
      // so the two agree.
      p->SetPosition(base->position() + offsets[k]);
      p->SetRotation(base->rotation());
    }
    // A body just switched on takes its motion from the next frame on.
    piecesToLaunch_ = 2;
  }
  gameObject()->SendMessage("PayoffWicket", SendMessageOptions::DontRequireReceiver);
}

// Called each frame of a four. Inside the rope it keeps the flat speed at 18 or more; from the
// rope on it removes the sideways motion and lets the ball fall but not rise.
void ShotPayoff::StopBallAtRope() {
  Rigidbody* rb = ball.get();
  if (!rb || !rb->gameObject()->activeInHierarchy()) return;
  Vector3 p = rb->transform()->position();
  if (FlatDistance(p, fieldCentre) < ropeRadius) {
    // Racing: the grass does not slow a boundary down before the rope.
    Vector3 v = rb->velocity();
    Vector3 flat(v.x, 0, v.z);
    float speed = flat.magnitude();
    // Only the flat part is scaled: at 12 it is multiplied by 1.5, while v.y is kept. A ball
    // almost at rest has no direction to scale and is left alone.
    if (speed > 1e-3f && speed < 18) rb->SetVelocity(flat * (18 / speed) + Vector3(0, v.y, 0));
    return;
  }
  Vector3 v = rb->velocity();
  rb->SetVelocity(Vector3(0, std::min(v.y, 0.0f), 0));
}

void ShotPayoff::Update() {
  // A new ball is on its way: the field is set again.
  if (GameManager* gm = GameManager::single.get()) {
    bool over = gm->BowlIsOver();
    // Acts only on the change from over to not over, so a payoff begun while the ball is over
    // plays until the next one starts.
    if (wasBowlOver_ && !over && kind_ != Kind::None) SnapHome();
    // Tracked even while nothing plays, which is why it stands before the early return; otherwise
    // the next payoff would compare with an old value.
    wasBowlOver_ = over;
  }
  if (kind_ == Kind::None) return;
  t_ += Time::deltaTime;
  // Wicket sets 2: the first Update after it counts to 1, the next reaches 0 and pushes the pieces
  // once. The test for > 0 keeps the count from running below zero.
  if (piecesToLaunch_ > 0 && --piecesToLaunch_ == 0) {
    static const Vector3 pushes[] = {
        {1.8f, 3.6f, -1.4f}, {-1.6f, 3.2f, -1.8f}, {0.5f, 3.0f, -2.6f}};
    static const Vector3 spins[] = {{0, 0, 16}, {0, 0, -13}, {2, 0, 7}};
    for (size_t i = 0; i < stumpPieces.size(); ++i) {
      Rigidbody* p = stumpPieces[i].get();
      if (!p) continue;
      size_t k = std::min<size_t>(i, 2);
      p->SetVelocity(pushes[k]);
      p->SetAngularVelocity(spins[k]);
      p->WakeUp();
    }
  }
  Rigidbody* rb = ball.get();
  // Goes false once the ball is switched off, in the stands or in the keeper's gloves, which ends
  // the steps that need it.
  bool ballLive = rb && rb->gameObject()->activeInHierarchy();

  switch (kind_) {
    case Kind::Six: {
      // Caught in the stands.
      if (ballLive && FlatDistance(rb->transform()->position(), fieldCentre) > standsRadius)
        rb->gameObject()->SetActive(false);
      if (Transform* c = crowd.get()) {
        // Hops of about 0.35 s that die away: the first peak, near 0.17 s, is about 0.86, or some
        // 1.03 units with crowdLeap 1.2. By 3 s less than 0.08 units are left, so the cut to 0
        // hardly shows.
        float leap = t_ < 3 ? std::fabs(std::sin(t_ * 9)) * std::exp(-t_ * 0.9f) : 0;
        Vector3 p = c->localPosition;
        // Measured from the resting height, not the current one, so the crowd does not drift
        // upwards.
        p.y = crowdRest_ + crowdLeap * leap;
        c->localPosition = p;
      }
      if (t_ > 2.8f && cameraFollow) cameraFollow->Release();
      break;
    }
    case Kind::Four:
      if (ballLive) StopBallAtRope();
      if (t_ > 2.6f && cameraFollow) cameraFollow->Release();
      break;
    case Kind::Runs: {
      SizeByEnd(striker.get());
      SizeByEnd(nonStriker.get());
      // Both must be in before a run counts. For two runs, the first arrival makes runsRun_ 1 and
      // sends them back; the second makes it 2 and clears both targets. Without targets Arrived
      // stays true, so the comparison with runsWanted_ is what stops the count.
      if (Arrived(striker.get()) && Arrived(nonStriker.get()) && runsRun_ < runsWanted_) {
        ++runsRun_;
        toFar_ = !toFar_;
        bool more = runsRun_ < runsWanted_;
        SetRun(striker.get(), more ? (toFar_ ? nonStrikerEnd.get() : strikerEnd.get()) : nullptr);
        SetRun(nonStriker.get(),
               more ? (toFar_ ? strikerEnd.get() : nonStrikerEnd.get()) : nullptr);
      }
      // Comes after the batters' part, so they finish their runs even with no chaser or once the
      // ball is gone.
      if (chaser_ < 0 || chaser_ >= static_cast<int>(fielders.size()) || !ballLive) break;
      AnimatedSprite* f = fielders[static_cast<size_t>(chaser_)].get();
      MoveTowards* m = Mover(f);
      if (!f || !m) break;
      chaseT_ += Time::deltaTime;
      Vector3 hands = f->transform()->position() + Vector3(0, 1.3f, 0);
      switch (chase_) {
        case Chase::Running:
          // Height is ignored, so a ball bouncing past within 1 unit is gathered too.
          if (FlatDistance(f->transform()->position(), rb->transform()->position()) < 1.0f) {
            m->target = nullptr;
            Animate(f, "Catch");
            chase_ = Chase::Holding;
            chaseT_ = 0;
          }
          break;
        case Chase::Holding:
          // Pinned every frame, transform and body alike, with the velocity cleared, so gravity
          // cannot pull it out of his hands.
          rb->SetPosition(hands);
          rb->transform()->SetPosition(hands);
          rb->SetVelocity(Vector3(0, 0, 0));
          if (chaseT_ >= kHoldTime) {
            // The keeper's gloves if there is a keeper, else the striker's end, else his own
            // hands, which makes the throw go straight up and come back.
            Vector3 gloves = keeper       ? keeper->transform()->position() + Vector3(0, 1.0f, 0)
                             : strikerEnd ? strikerEnd->position()
                                          : hands;
            Vector3 d = gloves - hands;
            // The velocity that covers d in kThrowTime: d / T - g * T / 2. With gravity at -10 and
            // T = 0.8 the second part adds 4 upwards, and its rise of 3.2 is exactly what gravity
            // takes back in that time.
            Launch(d * (1 / kThrowTime) - Physics::gravity * (0.5f * kThrowTime));
            // fielderHomes runs parallel to fielders; a chaser without an entry stays where he
            // threw from.
            if (chaser_ < static_cast<int>(fielderHomes.size()) && fielderHomes[chaser_]) {
              m->target = fielderHomes[static_cast<size_t>(chaser_)];
              Animate(f, "Run");
            }
            chase_ = Chase::Thrown;
            chaseT_ = 0;
          }
          break;
        case Chase::Thrown:
          // Time decides the catch, not contact, because the throw was computed to arrive at this
          // moment.
          if (chaseT_ >= kThrowTime) {
            rb->gameObject()->SetActive(false);
            Animate(keeper.get(), "Catch");
            chase_ = Chase::Home;
          }
          break;
        case Chase::Home:
        case Chase::None: break;
      }
      break;
    }
    case Kind::Wicket:
    case Kind::None: break;
  }
  // A chaser back at his place stands ready again.
  if (chase_ == Chase::Home || chase_ == Chase::Thrown) {
    if (chaser_ >= 0 && chaser_ < static_cast<int>(fielders.size())) {
      // Thrown counts as well as Home, since he sets off back as soon as the ball leaves his
      // hands.
      AnimatedSprite* f = fielders[static_cast<size_t>(chaser_)].get();
      MoveTowards* m = Mover(f);
      if (f && m && m->target &&
          FlatDistance(f->transform()->position(), m->target->position()) < 0.05f) {
        // Clearing the target also makes this happen once, as the test above needs one.
        m->target = nullptr;
        Animate(f, "Stance");
      }
    }
  }
}

// Called by Begin before each payoff and by Update when a new ball starts. It resets people,
// stumps, crowd, camera and state, but neither moves the ball nor switches it back on.
void ShotPayoff::SnapHome() {
  for (Home& h : homes_) {
    Transform* t = h.who.get();
    if (!t) continue;
    t->SetPosition(h.at);
  }
  auto still = [this](AnimatedSprite* s) {
    if (!s) return;
    // Otherwise an old target would draw him away from the place he was just returned to.
    if (MoveTowards* m = Mover(s)) m->target = nullptr;
    // Someone already in Stance or Idle is left alone, so his animation does not restart.
    if (s->HasCurrentAnimation() && s->CurrentAnimationName() != "Stance" &&
        s->CurrentAnimationName() != "Idle")
      Animate(s, "Stance");
  };
  for (auto& f : fielders) still(f.get());
  if (striker) striker->transform()->localScale = strikerScale_;
  if (nonStriker) nonStriker->transform()->localScale = nonStrikerScale_;
  still(striker.get());
  still(nonStriker.get());
  still(keeper.get());
  for (auto& p : stumpPieces)
    if (p) p->gameObject()->SetActive(false);
  for (auto& g : offWhilePlaying)
    if (g) g->SetActive(true);
  if (MovementCausesRolling* r = ballRolling.get()) {
    r->SetEnabled(false);
    // The picture faces the camera again, as the ball itself does.
    r->transform()->localRotation = Quaternion::identity();
  }
  if (Transform* c = crowd.get()) {
    Vector3 p = c->localPosition;
    p.y = crowdRest_;
    c->localPosition = p;
  }
  if (cameraFollow) cameraFollow->Release();
  // With kind_ at None, Update returns early until the next payoff begins.
  kind_ = Kind::None;
  piecesToLaunch_ = 0;
  chase_ = Chase::None;
  chaser_ = -1;
  t_ = 0;
}
