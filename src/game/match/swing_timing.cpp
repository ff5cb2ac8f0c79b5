/*
 * Works out when a delivery reaches the bat and judges a swing against that moment. One shared
 * static state follows a delivery: Release records its time and sweet spot, Press marks the swing,
 * and Contact turns the time since the release into a verdict. A press with nothing in flight is
 * judged at once and carried into the next Release.
 */
#include "game/match/swing_timing.h"

#include <cmath>

#include "framework/animation/animated_sprite.h"
#include "framework/animation/sprite_sheet.h"
#include "game/match/ball.h"
#include "game/match/ball_force.h"
#include "game/match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

SwingTiming::State SwingTiming::s_;

VLM_ON_RESET({ SwingTiming::Reset(); });

namespace {
// A delivery is closed by its timer this long after the release.
constexpr float kDeliveryLength = 3;
}  // namespace

float SwingTiming::ArrivalTime(const BallForce& d, float planeZ, float mass) {
  float a = mass > 0 ? d.ballForce.z / mass : 0;
  float v = d.ballVelocity.z, gap = planeZ - d.ballOrigin.z;
  // gap = v t + a t^2 / 2, the first t > 0.
  if (std::fabs(a) < 1e-6f) {
    if (std::fabs(v) < 1e-6f) return -1;
    float t = gap / v;
    return t > 0 ? t : -1;
  }
  float disc = v * v + 2 * a * gap;
  if (disc < 0) return -1;
  float r = std::sqrt(disc);
  // Dividing by a negative `a` reverses the roots, hence the swap. With v = -10, a = -2 and gap =
  // -24, r is 14 and the roots are 2 and -12; after the swap the negative one is skipped and 2 is
  // returned.
  float t1 = (-v - r) / a, t2 = (-v + r) / a;
  if (t1 > t2) std::swap(t1, t2);
  if (t1 > 0) return t1;
  return t2 > 0 ? t2 : -1;
}

SwingTiming::Judgement SwingTiming::Judge(float offset, bool pressedBeforeRelease) {
  if (pressedBeforeRelease) return {Verdict::TooEarly, 0};
  if (std::fabs(offset) <= kPerfect) return {Verdict::Perfect, 0};
  if (offset > kTooLate) return {Verdict::TooLate, 0};
  // Rounds to hundredths of a second first: an offset of -0.043 gives 4, so 40 ms early.
  int ms = static_cast<int>(std::lround(std::fabs(offset) * 100.0f)) * 10;
  return {offset < 0 ? Verdict::Early : Verdict::Late, ms};
}

float SwingTiming::SweetSpotOf(const Pitch& p, const GameManager* gm) {
  float planeZ = 0, mass = 1;
  if (gm && gm->hitdata) planeZ = gm->hitdata->transform()->position().z;
  if (gm && gm->ball)
    if (const auto* rb = gm->ball->GetComponent<Rigidbody>()) mass = rb->mass;
  return ArrivalTime(p, planeZ, mass);
}

float SwingTiming::ContactLead(const GameManager* gm, Pitch::StrikeType side) {
  if (!gm || !gm->batter || !gm->batter->sheet) return 0;
  const std::string& name =
      side == Pitch::StrikeType::Left ? gm->swingLeftAnimation : gm->swingRightAnimation;
  const SpriteAnimation* a = gm->batter->sheet->FindAnimation(name);
  if (!a) return 0;
  for (const auto& m : a->messages)
    if (m.message == "HitNow")
      return static_cast<float>(m.frame - a->frameFirst) / AnimatedSprite::globalFramerate;
  return 0;
}

bool SwingTiming::InFlight() {
  // The starting release time of -100 keeps this false before the first delivery.
  float since = Time::time - s_.releaseTime;
  return since >= 0 && since < kDeliveryLength;
}

void SwingTiming::Release(float sweetSpot) {
  s_.releaseTime = Time::time;
  s_.sweetSpot = sweetSpot;
  // An early press counts as this delivery's swing; while `early` is set, Contact leaves the
  // TooEarly verdict standing.
  s_.pressed = s_.early = s_.earlyPending;
  s_.earlyPending = false;
}

void SwingTiming::Press() {
  if (InFlight()) {
    s_.pressed = true;
    s_.early = false;
    return;
  }
  // The one swing of the coming delivery, and the verdict on it is known already.
  s_.earlyPending = true;
  s_.last = Judge(0, true);
  s_.judgedAt = Time::time;
}

void SwingTiming::Contact() {
  if (!s_.pressed || s_.early || !InFlight()) return;
  // Released at 10 with a sweet spot of 0.6, a contact at 10.65 is 0.05 behind it: Late, 50 ms.
  s_.last = Judge(Time::time - s_.releaseTime - s_.sweetSpot, false);
  s_.judgedAt = Time::time;
}
