/*
 * Spawns a puff of dust where the ball lands hard enough, then grows and fades that puff over its
 * lifetime. The puff restarts on every enable, because a pooled copy comes back with its last size
 * and colour.
 */
#include "game/match/bounce_dust.h"

#include <algorithm>

#include "framework/core/destroy_after_time.h"
#include "framework/core/pool_master.h"
#include "framework/core/pooler.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/reflect/reflect.h"
#include "platform/render/renderer.h"

VLM_REGISTER(BounceDust, Behaviour)
    .Field("dust", &BounceDust::dust)
    .Field("groundTag", &BounceDust::groundTag)
    .Field("minFallSpeed", &BounceDust::minFallSpeed);
VLM_REGISTER(DustPuff, Behaviour)
    .Field("startScale", &DustPuff::startScale)
    .Field("endScale", &DustPuff::endScale);

void BounceDust::OnCollisionEnter(const Collision& c) {
  if (!dust || !c.collider || !c.collider->CompareTag(groundTag)) return;
  // The ground stands still, so the relative velocity is the ball's, reversed.
  if (c.relativeVelocity.y < minFallSpeed) return;
  Vector3 at = c.contactCount() > 0 ? c.GetContact(0).point : transform()->position();
  // The puff faces the camera as the ball does.
  PoolMaster::GetOne(dust.get(), at, transform()->rotation());
}

// The tint is read once here, since Show overwrites the sprite's colour and a later reading could
// pick up a faded alpha.
void DustPuff::Awake() {
  if (auto* r = GetComponent<SpriteRenderer>()) tint_ = r->color;
}

void DustPuff::OnEnable() {
  auto* life = GetComponent<DestroyAfterTime>();
  // A missing or zero lifetime becomes one second, which keeps Update from dividing by zero.
  lifetime_ = life && life->time > 0 ? life->time : 1.0f;
  age_ = 0;
  Show(0);
}

void DustPuff::Update() {
  age_ += Time::deltaTime;
  Show(std::min(age_ / lifetime_, 1.0f));
}

// Halfway (t = 0.5) the default scales give 1.1, and alpha is a quarter of the tint's.
void DustPuff::Show(float t) {
  float s = startScale + (endScale - startScale) * t;
  transform()->localScale = {s, s, s};
  if (auto* r = GetComponent<SpriteRenderer>()) {
    Color c = tint_;
    c.a = tint_.a * (1 - t) * (1 - t);  // thins out fast, then lingers faintly
    r->color = c;
  }
}
