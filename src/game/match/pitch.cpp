/*
 * Launches a delivery by setting the ball's velocity and constant force, and turns the moment of a
 * swing into a hit type. Execute notes the release time that AttemptHit subtracts from the current
 * game time, so a swing is judged against this entry's latest Execute.
 */
#include "game/match/pitch.h"

#include "framework/util/utility_extensions.h"
#include "game/match/delivery_bounce.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Pitch::StrikeTime, void)
    .Field("time", &Pitch::StrikeTime::time)
    .Field("onInputType", &Pitch::StrikeTime::onInputType)
    .Field("hitType", &Pitch::StrikeTime::hitType);

VLM_REGISTER(Pitch, BallForce)
    .Field("strikeTimes", &Pitch::strikeTimes)
    .Field("hitsWicket", &Pitch::hitsWicket)
    .Field("hitsWicketAtTime", &Pitch::hitsWicketAtTime);

VLM_REGISTER(PitchData, Behaviour).Field("pitches", &PitchData::pitches);

void Pitch::Execute(GameObject* ball) {
  BallForce::Execute(ball);
  // ExecuteForceOnly by itself leaves this time alone.
  pitchStartTime = Time::time;
}

void Pitch::ExecuteForceOnly(GameObject* ball) {
  ball->GetOrAddComponent<Rigidbody>()->SetVelocity(ballVelocity);
  ball->GetOrAddComponent<ConstantForce>()->force = ballForce;
  if (auto* b = ball->GetComponent<DeliveryBounce>()) b->Arm();
}

HitData::HitType Pitch::AttemptHit(StrikeType strike) const {
  return HitTypeAt(Time::time - pitchStartTime, strike);
}

HitData::HitType Pitch::HitTypeAt(float t, StrikeType strike) const {
  for (const StrikeTime& w : strikeTimes) {
    // A strike of Either matches only windows marked Either, not those for one side.
    if (w.onInputType != strike && w.onInputType != StrikeType::Either) continue;
    // Both ends count: with 0.5 to 0.7 listed before 0.7 to 0.9, a contact at 0.7 gets the first
    // window's type.
    if (UtilityExtensions::BetweenInclusive(t, w.time.min, w.time.max)) return w.hitType;
  }
  return HitData::HitType::NONE;
}
