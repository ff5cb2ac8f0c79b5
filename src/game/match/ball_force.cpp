#include "game/match/ball_force.h"

#include <string>

#include "framework/core/velmora.h"
#include "game/match/ball.h"
#include "game/match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/preferences.h"

VLM_ENUM(HitData::HitType, sixRightBack, sixLeftBack, sixRightFront, sixLeftFront, fourRightWall,
         fourLeftWall, threeRight, threeLeft, twoRightFielder, twoLeftFielder, outLeft, outRight,
         outRight2, outLeft2, NONE)

VLM_REGISTER(BallForce, void)
    .Field("name", &BallForce::name)
    .Field("simulate", &BallForce::simulate)
    .Field("ballOrigin", &BallForce::ballOrigin)
    .Field("ballVelocity", &BallForce::ballVelocity)
    .Field("ballForce", &BallForce::ballForce);

VLM_REGISTER(Hit, BallForce);

VLM_REGISTER(HitData, Behaviour)
    .Field("ballTemplate", &HitData::ballTemplate)
    .Field("nothing", &HitData::nothing)
    .Field("hits", &HitData::hits)
    .Method("SimulateAll", &HitData::SimulateAll);

Ref<HitData> HitData::single;

VLM_ON_RESET({ HitData::single = nullptr; });

void BallForce::Execute(GameObject* ball) {
  ball->transform()->SetPosition(ballOrigin);
  ExecuteForceOnly(ball);
  // The timer belongs to the root so that it closes the delivery whatever happens to the ball.
  Velmora::StartFloatingTask(EndBowlSoon());
}

void BallForce::ExecuteForceOnly(GameObject* ball) {
  Rigidbody* rb = ball->GetOrAddComponent<Rigidbody>();
  int r = Random::Range(0, 3);
  Log::Info("Zorvik - Random Velocity: " + std::to_string(r));
  if (r != 0) {
    rb->SetVelocity(Vector3(1, 0, -25));
    PlayerPrefs::SetInt("out", 1);
  } else {
    rb->SetVelocity(ballVelocity);
    PlayerPrefs::SetInt("out", 0);
  }
  ball->GetOrAddComponent<ConstantForce>()->force = ballForce;
}

Task BallForce::EndBowlSoon() {
  co_await WaitForSeconds(3);
  GameManager::EndBowl();
}

void Hit::ExecuteForceOnly(GameObject* ball) {
  if (HitData* hd = HitData::single.get())
    ball->transform()->SetPosition(hd->transform()->position());
  BallForce::ExecuteForceOnly(ball);
}

void HitData::Awake() { single = this; }

Hit& HitData::HitForType(HitType type) {
  auto& hits = single->hits;
  size_t i = static_cast<size_t>(type);
  if (i >= hits.size()) throw IndexError("HitData has no hit for type " + std::to_string(i));
  return hits[i];
}

const char* HitData::NameOf(HitType t) {
  static const char* names[] = {
      "sixRightBack", "sixLeftBack", "sixRightFront", "sixLeftFront",    "fourRightWall",
      "fourLeftWall", "threeRight",  "threeLeft",     "twoRightFielder", "twoLeftFielder",
      "outLeft",      "outRight",    "outRight2",     "outLeft2",        "NONE"};
  int i = static_cast<int>(t);
  return i >= 0 && i <= 14 ? names[i] : "NONE";
}

HitData::Outcome HitData::OutcomeOf(HitType t) {
  std::string n = NameOf(t);
  if (n.find("six") != std::string::npos) return Outcome::Six;
  if (n.find("four") != std::string::npos) return Outcome::Four;
  if (n.find("three") != std::string::npos) return Outcome::Three;
  if (n.find("two") != std::string::npos) return Outcome::Two;
  if (n.find("out") != std::string::npos) return Outcome::Out;
  return Outcome::None;
}
