/*
 * Moves an object toward a goal, and turns another kind of object about a level axis as it moves.
 * The two behaviours share no state. The rolling one needs Start to record a first position before
 * Update takes differences from it.
 */
#include "framework/motion/move_towards.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(MoveTowards, VLMBehaviour)
    .Field("target", &MoveTowards::target)
    .Field("speed", &MoveTowards::speed)
    .Field("useLerp", &MoveTowards::useLerp);
VLM_REGISTER(MovementCausesRolling, Behaviour).Field("radius", &MovementCausesRolling::radius);

void MoveTowards::Update() {
  Transform* goal = target.get();
  if (!goal) return;
  Transform* t = transform();
  if (useLerp) {
    // The lerp starts from the current position, so the growing fraction works on what is left: at
    // speed 2 and 0.02 s frames it covers 4% of the gap, then 8% of the rest, and all of it from
    // about frame 25.
    progress_ += speed * Time::deltaTime;
    t->SetPosition(Vector3::Lerp(t->position(), goal->position(), std::min(progress_, 1.0f)));
  } else {
    t->SetPosition(Vector3::MoveTowards(t->position(), goal->position(), speed * Time::deltaTime));
  }
}

void MovementCausesRolling::Start() {
  // Written as a negation so that NaN fails too; Update divides by the radius.
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::Error("Movement Causes Rolling on '" + gameObject()->name +
               "' needs a radius above 0 from its scene data (it has " + std::to_string(radius) +
               "); it stays switched off");
    SetEnabled(false);
    return;
  }
  tx_ = transform();
  lastPosition_ = tx_->position();
  lastRealTime_ = Time::realtimeSinceStartup;
}

void MovementCausesRolling::Update() {
  Transform* t = tx_.get();
  if (!t) return;
  Vector3 now = t->position();
  Vector3 d = now - lastPosition_;
  Vector3 axis = Vector3::Cross(d, Vector3::up());
  float dt = Time::deltaTime;
  if (dt == 0) {
    dt = Time::realtimeSinceStartup - lastRealTime_;
    lastRealTime_ = Time::realtimeSinceStartup;
  }
  // Standing still, or moving straight up or down, turns about no axis.
  if (dt > 0 && axis.sqrMagnitude() > 0)
    t->Rotate(axis, -(d.magnitude() / dt / radius), Space::World);
  // Recorded also in frames without a turn, so the next difference covers one frame's movement.
  lastPosition_ = now;
}
