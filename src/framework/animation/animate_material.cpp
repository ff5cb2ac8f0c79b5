/*
 * Moves float values over time and writes them to properties of one material. Awake may pick that
 * material from a renderer, and Update then steps each animation in list order, so of two that
 * name the same property the later one wins.
 */
#include "framework/animation/animate_material.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math/mathf.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

VLM_REGISTER(AnimateMaterial::Animation, void)
    .Field("propertyName", &AnimateMaterial::Animation::propertyName)
    .Field("type", &AnimateMaterial::Animation::type)
    .Field("style", &AnimateMaterial::Animation::style)
    .Field("variation", &AnimateMaterial::Animation::variation)
    .Field("center", &AnimateMaterial::Animation::center)
    .Field("speed", &AnimateMaterial::Animation::speed);

VLM_REGISTER(AnimateMaterial, Behaviour)
    .Field("getMaterialFromSelf", &AnimateMaterial::getMaterialFromSelf)
    .Field("animations", &AnimateMaterial::animations)
    .Field("targetMaterial", &AnimateMaterial::targetMaterial);

void AnimateMaterial::Awake() {
  if (!getMaterialFromSelf) return;
  // Without a renderer the material assigned beforehand stays in use.
  if (auto* r = GetComponentInChildren<Renderer>()) targetMaterial = r->material();
}

void AnimateMaterial::Update() {
  for (Animation& a : animations) a.Update(targetMaterial.get());
}

void AnimateMaterial::Animation::Update(Material* mat) {
  if (type != Type::Float) return;
  float dt = Time::deltaTime;
  switch (style) {
    case Style::Sine:
      value_ = center + variation * std::sin(speed * Time::realtimeSinceStartup);
      break;
    case Style::Loop:
      // Ignores center and jumps by the full width: with variation 1, 0.9 plus a step of 0.3 gives
      // 1.2, which becomes -0.8.
      value_ += speed * dt;
      if (value_ > variation) value_ -= 2 * variation;
      if (value_ < -variation) value_ += 2 * variation;
      break;
    case Style::Pong: {
      // Runs between the bounds and back, folding any step that passes one back inside.
      float lo = center - std::fabs(variation), span = 2 * std::fabs(variation);
      if (span <= 0) {
        value_ = center;
        break;
      }
      // d is the distance from the lower bound after the step. With center 0, variation 1 and
      // value 0.8, a step of 0.5 gives d = 2.3.
      float d = Mathf::Clamp(value_, lo, lo + span) - lo + speed * dt;
      if (!std::isfinite(d)) {
        value_ = center;
        break;
      }
      float m = std::fmod(d, 2 * span);
      if (m < 0) m += 2 * span;
      // The second half of the doubled span is the way back: 2.3 is past 2, so the value is -1 + 4
      // - 2.3 = 0.7.
      value_ = m > span ? lo + 2 * span - m : lo + m;
      // An odd number of bounds passed turns the direction round. Below the lower bound the
      // remainder is -1, hence the test against 0 and not 1.
      if (static_cast<long long>(std::floor(d / span)) % 2 != 0) speed = -speed;
      break;
    }
  }
  if (mat) mat->SetFloat(propertyName, value_);
}
