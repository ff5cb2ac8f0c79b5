/*
 * Sends the ball's collision and trigger events through one handler that logs the contact, and
 * lets a second component answer its own contacts with an animation.
 */
#include "game/match/ball.h"

#include "framework/animation/animated_sprite.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/reflect/reflect.h"

VLM_REGISTER(Ball, Behaviour);
VLM_REGISTER(OnHitByBallAnimate, Behaviour).Field("animation", &OnHitByBallAnimate::animation);

// Zones and fielders may be triggers or solid colliders; both count as "starts touching".
void Ball::OnCollisionEnter(const Collision& c) { Touched(c.collider); }
void Ball::OnTriggerEnter(Collider* other) { Touched(other); }

void Ball::Touched(Collider* other) {
  if (!other) return;
  Log::Info("hit " + other->tag() + " " + other->gameObject()->name);
  // Only switched off, not destroyed: GameManager::PitchNow turns the same object on again for the
  // next delivery.
  if (other->CompareTag("HideBall")) gameObject()->SetActive(false);
}

void OnHitByBallAnimate::OnCollisionEnter(const Collision&) { Play(); }
void OnHitByBallAnimate::OnTriggerEnter(Collider*) { Play(); }

void OnHitByBallAnimate::Play() {
  // An object without an AnimatedSprite ignores the touch.
  if (auto* s = GetComponent<AnimatedSprite>()) s->PlayAnimation(animation, 0, 1, nullptr);
}
