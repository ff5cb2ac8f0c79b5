/*
 * Launches the ball and ties each hit type to a launch record and a score. A delivery puts the
 * ball at its origin, gives it velocity and force, then starts the timer that ends the bowl. A hit
 * shares that motion step but starts from the HitData object's position. HitData publishes itself
 * on Awake, so a lookup by type needs that object to have woken first.
 */
#include "game/match/ball_force.h"

#include <array>
#include <string>
#include <string_view>

#include "framework/core/velmora.h"
#include "game/match/ball.h"
#include "game/match/delivery_bounce.h"
#include "game/match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/preferences.h"

VLM_REGISTER(BallForce::SegmentEntry, void)
    .Field("key", &BallForce::SegmentEntry::key)
    .Field("value", &BallForce::SegmentEntry::value);

VLM_REGISTER(BallForce, void)
    .Field("name", &BallForce::name)
    .Field("simulate", &BallForce::simulate)
    .Field("ballOrigin", &BallForce::ballOrigin)
    .Field("ballVelocity", &BallForce::ballVelocity)
    .Field("ballForce", &BallForce::ballForce)
    .Field("lineSegments", &BallForce::lineSegments);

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
  // Range excludes its upper bound, so r is 0, 1 or 2: 0 launches with the record's own velocity,
  // 1 and 2 with the fixed one. The preference "out" is rewritten at every launch to tell which
  // was used.
  if (r != 0) {
    rb->SetVelocity(Vector3(1, 0, -25));
    PlayerPrefs::SetInt("out", 1);
  } else {
    rb->SetVelocity(ballVelocity);
    PlayerPrefs::SetInt("out", 0);
  }
  // Set on both branches; reusing the component makes a relaunch replace the old force instead of
  // adding a second.
  ball->GetOrAddComponent<ConstantForce>()->force = ballForce;
}

// Static, so the wait keeps no pointer to the record or the ball.
Task BallForce::EndBowlSoon() {
  co_await WaitForSeconds(3);
  GameManager::EndBowl();
}

void Hit::ExecuteForceOnly(GameObject* ball) {
  // Off the bat the ball lands as the physics world has it.
  if (auto* b = ball->GetComponent<DeliveryBounce>()) b->Disarm();
  if (HitData* hd = HitData::single.get())
    ball->transform()->SetPosition(hd->transform()->position());
  BallForce::ExecuteForceOnly(ball);
}

void HitData::Awake() { single = this; }

Hit& HitData::HitForType(HitType type) {
  auto& hits = single->hits;
  size_t i = static_cast<size_t>(type);
  // A negative value turns into a huge size_t, so one test covers both ends. NONE (14) throws too
  // when the list holds just entries 0 to 13.
  if (i >= hits.size()) throw IndexError("HitData has no hit for type " + std::to_string(i));
  return hits[i];
}

const char* HitData::NameOf(HitType t) {
  const char* n = EnumInfoOf<HitType>().NameOf(static_cast<int>(t));
  return n ? n : "NONE";
}

HitData::Outcome HitData::OutcomeOf(HitType t) {
  constexpr int kTypes = static_cast<int>(HitType::NONE) + 1;
  // The names never change and the bot asks many times a delivery: decide each one once.
  static const std::array<Outcome, kTypes> outcomes = [] {
    std::array<Outcome, kTypes> o{};
    for (int i = 0; i < kTypes; ++i) {
      std::string_view n = NameOf(static_cast<HitType>(i));
      auto has = [&](std::string_view w) { return n.find(w) != std::string_view::npos; };
      // The first word found wins: twoRightFielder (8) gives Two, outLeft2 (13) gives Out, and
      // NONE matches no word.
      o[i] = has("six")     ? Outcome::Six
             : has("four")  ? Outcome::Four
             : has("three") ? Outcome::Three
             : has("two")   ? Outcome::Two
             : has("out")   ? Outcome::Out
                            : Outcome::None;
    }
    return o;
  }();
  int i = static_cast<int>(t);
  return i >= 0 && i < kTypes ? outcomes[i] : Outcome::None;
}
