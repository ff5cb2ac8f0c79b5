/*
 * Moves texture offsets and scales on a material as time passes. Start picks the material and
 * Update counts time and writes the result; without a material nothing is written. AnimatedUV
 * reads the current values back from the material and adds to them, while AdvancedAnimatedUV keeps
 * its own offset and only writes it out.
 */
#include "framework/animation/animated_uv.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

VLM_REGISTER(AnimatedUV, Behaviour)
    .Field("material", &AnimatedUV::material)
    .Field("speed", &AnimatedUV::speed)
    .Field("tileSpeed", &AnimatedUV::tileSpeed)
    .Field("randomSpread", &AnimatedUV::randomSpread)
    .Field("timePerFrame", &AnimatedUV::timePerFrame);

VLM_REGISTER(AdvancedAnimatedUV, Behaviour)
    .Field("material", &AdvancedAnimatedUV::material)
    .Field("targetTextureProperty", &AdvancedAnimatedUV::targetTextureProperty)
    .Field("frameZero", &AdvancedAnimatedUV::frameZero)
    .Field("timePerFrame", &AdvancedAnimatedUV::timePerFrame)
    .Field("atEnd", &AdvancedAnimatedUV::atEnd)
    .Field("startAtTopRow", &AdvancedAnimatedUV::startAtTopRow);

namespace {

/// The given material, else the own renderer's copy of its material (nullptr without either).
Material* MaterialOf(Behaviour* b, const Ref<Material>& given) {
  if (Material* m = given.get()) return m;
  if (auto* r = b->GetComponent<Renderer>())
    if (Material* m = r->material()) return m;
  Log::Warning(b->gameObject()->name + " has no material to animate");
  return nullptr;
}

/// Into [-1, 1).
float WrapOffset(float v) {
  while (v >= 1) v -= 2;
  while (v < -1) v += 2;
  return v;
}

bool NonZero(const Vector2& v) { return v.x != 0 || v.y != 0; }

}  // namespace

void AnimatedUV::Start() {
  material = MaterialOf(this, material);
  Material* m = material.get();
  if (!m) return;
  // Saved before Update first moves them; started_ tells OnDisable that these are the material's
  // values and not the defaults.
  initialTile = m->mainTextureScale;
  initialOffset = m->mainTextureOffset;
  speed.x += Random::Range(0.0f, randomSpread.x);
  speed.y += Random::Range(0.0f, randomSpread.y);
  started_ = true;
}

void AnimatedUV::Update() {
  Material* m = material.get();
  if (!m) return;
  Vector2 o = m->mainTextureOffset, s = m->mainTextureScale;
  float dt = Time::deltaTime;
  if (timePerFrame != 0) {
    timer -= dt;
    // At most one step per update. Adding timePerFrame keeps the remainder: at 0.1 s per step, a
    // 0.03 s update takes timer from 0 to -0.03, steps, and leaves 0.07.
    if (timer < 0) {
      o += speed;
      s += tileSpeed;
      timer += timePerFrame;
    }
  } else {
    o += speed * dt;
    s += tileSpeed * dt;
  }
  // Shifts by 2, so 1.25 becomes -0.75, which looks the same on a repeating texture.
  o = Vector2(WrapOffset(o.x), WrapOffset(o.y));
  if (NonZero(speed)) m->mainTextureOffset = o;
  if (NonZero(tileSpeed)) m->mainTextureScale = s;
}

void AnimatedUV::OnDisable() {
  Material* m = material.get();
  if (!m || !started_) return;
  m->mainTextureScale = initialTile;
  m->mainTextureOffset = initialOffset;
}

void AdvancedAnimatedUV::Start() {
  material = MaterialOf(this, material);
  speed_ = Vector2(frameZero.width, frameZero.height);
  offset_ = startAtTopRow ? Vector2(0, 1 - frameZero.height) : Vector2(0, 0);
}

void AdvancedAnimatedUV::Update() {
  if (timePerFrame != 0) {
    timer -= Time::deltaTime;
    if (timer < 0) {
      offset_.x += speed_.x;
      timer += timePerFrame;
    }
  } else {
    offset_.x += Time::deltaTime * speed_.x;
  }
  bool ended = false;
  if (offset_.x > 1 - speed_.x) {
    offset_.x -= 1 - speed_.x;
    if (startAtTopRow) {
      offset_.y -= speed_.y;
      // With rows 0.25 high, offset_.y runs 0.75, 0.5, 0.25, 0; the next row gives -0.25 and ends
      // the pass.
      ended = offset_.y < 0;
    } else {
      offset_.y += speed_.y;
      ended = offset_.y > 1 - speed_.y;
    }
  }
  if (ended) {
    // Raised before the switch, so a handler that changes atEnd affects this same end.
    onReachedEnd.Raise();
    switch (atEnd) {
      case Action::Loop: offset_.y = startAtTopRow ? 1 - frameZero.height : 0; break;
      // Zero speed_ also fails the check before SetTextureOffset, so the cell written last stays
      // on the material.
      case Action::Stop: speed_ = Vector2(0, 0); break;
      case Action::Die:
        // As a sprite animation's die-at-end does.
        Object::Destroy(gameObject());
        break;
    }
  }
  Material* m = material.get();
  if (m && NonZero(speed_)) m->SetTextureOffset(targetTextureProperty, offset_);
}
