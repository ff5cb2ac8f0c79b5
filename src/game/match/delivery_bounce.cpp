#include "game/match/delivery_bounce.h"

#include <cmath>

#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "game/match/bounce_dust.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(DeliveryBounce, Behaviour)
    .Field("groundY", &DeliveryBounce::groundY)
    .Field("radius", &DeliveryBounce::radius)
    .Field("bounciness", &DeliveryBounce::bounciness);

void DeliveryBounce::FixedUpdate() {
  if (!armed_) return;
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  Vector3 v = rb->velocity();
  if (v.y >= 0) return;
  // Where the coming step would put it: the bounce is made just before, so that the ground never
  // touches the ball (its friction would take off pace, and without bounce it would skid).
  float ay = rb->useGravity ? Physics::gravity.y : 0;
  if (const auto* cf = GetComponent<ConstantForce>(); cf && cf->enabled() && rb->mass > 0)
    ay += cf->force.y / rb->mass;
  float dt = Time::fixedDeltaTime;
  Vector3 p = rb->position();
  float next = p.y + (v.y + ay * dt) * dt;
  if (next > groundY + radius) return;
  float fall = -v.y;
  v.y = fall * bounciness;
  rb->SetVelocity(v);
  // The ball's own dust, if it raises any: it never touches the ground for BounceDust to see.
  auto* dust = GetComponent<BounceDust>();
  if (dust && dust->dust && fall >= dust->minFallSpeed)
    PoolMaster::GetOne(dust->dust.get(), Vector3(p.x, groundY, p.z), transform()->rotation());
}
