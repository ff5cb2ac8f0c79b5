/*
 * Plays named animations of a sprite sheet on a SpriteRenderer or an Image. PlayAnimation picks
 * the record and sets frame, a fractional counter that Update moves by frameDirection (signed
 * frames per second) and rounds to find the picture. Update deals with the plain steps itself and
 * leaves pauses, ends, callbacks and messages to UpdateFully, which calls RunEnd when the counter
 * leaves the animation. Callbacks and message receivers may start another animation in the middle
 * of an update, so the current record is looked up again after they run.
 */
#include "framework/animation/animated_sprite.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math/mathf.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

// timePerFrame is the inverse of this but is not derived from it, so the two have to be changed
// together. PlayAnimation reads the rate when it starts, so a new rate does not alter the speed of
// an animation already playing.
float AnimatedSprite::globalFramerate = 18;
float AnimatedSprite::timePerFrame = 1.0f / 18;
Quaternion AnimatedSprite::right = Quaternion::identity();
Quaternion AnimatedSprite::left = Quaternion::AngleAxis(180, Vector3::up());

// Repeats the initial values above; a changed default belongs in both places.
VLM_ON_RESET({
  AnimatedSprite::globalFramerate = 18;
  AnimatedSprite::timePerFrame = 1.0f / 18;
  AnimatedSprite::right = Quaternion::identity();
  AnimatedSprite::left = Quaternion::AngleAxis(180, Vector3::up());
});

VLM_REGISTER(AnimatedSprite, Behaviour)
    .Field("sheet", &AnimatedSprite::sheet)
    .Field("startAnimation", &AnimatedSprite::startAnimation)
    .Field("startSpeed", &AnimatedSprite::startSpeed)
    .Field("startDirection", &AnimatedSprite::startDirection)
    .Field("randomOffset", &AnimatedSprite::randomOffset)
    .Field("timeOffset", &AnimatedSprite::timeOffset)
    .Field("sprender", &AnimatedSprite::sprender)
    .Field("targetImage", &AnimatedSprite::targetImage)
    .Method("StopAnimation", &AnimatedSprite::StopAnimation)
    .Method("Pause", &AnimatedSprite::Pause)
    .Method("PauseForFrames", &AnimatedSprite::PauseForFrames)
    .Method("UnPause", &AnimatedSprite::UnPause)
    .Method("AdvanceFrame", &AnimatedSprite::AdvanceFrame)
    .Method("HasAnimation", &AnimatedSprite::HasAnimation)
    .Method("SetSprite", &AnimatedSprite::SetSprite)
    .Method("Copy", &AnimatedSprite::Copy);

namespace {

// Halves go to the even neighbour.
inline int Nearest(float f) { return Mathf::RoundToInt(f); }

const SpriteAnimation::ComplexFrame& ComplexAt(const SpriteAnimation& a, int i) {
  if (i < 0 || i >= static_cast<int>(a.complexFrames.size()))
    throw IndexError("Complex frame " + std::to_string(i) + " is out of range of animation " +
                     a.name + " (" + std::to_string(a.complexFrames.size()) + " frames)");
  return a.complexFrames[static_cast<size_t>(i)];
}

// Throws on an empty list, so RunEnd's count - 1 cannot become -1.
int ComplexCount(const SpriteAnimation& a) {
  if (a.complexFrames.empty()) throw IndexError("Animation " + a.name + " has no complex frames");
  return static_cast<int>(a.complexFrames.size());
}

// The animation is kept as sheet and index, not as a pointer, because an edit of the vector could
// move its records. A missing sheet or an index out of range gives nullptr, which callers read as
// no animation.
inline const SpriteAnimation* RecordOf(const Ref<SpriteSheet>& sheet, int index) {
  const SpriteSheet* s = sheet.get();
  if (!s || index < 0 || index >= static_cast<int>(s->animations.size())) return nullptr;
  return &s->animations[static_cast<size_t>(index)];
}

}  // namespace

const SpriteAnimation* AnimatedSprite::currentAnimation() const {
  return RecordOf(currentSheet_, currentIndex_);
}

void AnimatedSprite::Awake() {
  myObject = gameObject();
  sprender = GetComponent<SpriteRenderer>();
  targetImage = GetComponent<Image>();
  // With neither component present a SpriteRenderer is added, so SetSprite has something to draw
  // on.
  if (!sprender && !targetImage) sprender = gameObject()->GetOrAddComponent<SpriteRenderer>();
  if (sheet && !startAnimation.empty())
    PlayAnimation(startAnimation, static_cast<float>(startDirection), startSpeed, {});
  // Has to follow the play, which sets frame afresh and would wipe out the offset.
  frame += timeOffset + Random::Range(0.0f, randomOffset);
}

void AnimatedSprite::FaceDirection(float direction) {
  if (direction < 0)
    transform()->SetRotation(left);
  else if (direction > 0)
    transform()->SetRotation(right);
}

// An unknown name leaves the old animation running, but its frame callback has already been
// replaced and the facing may have changed. Direction 0 keeps the facing.
void AnimatedSprite::PlayAnimation(const std::string& animation, float direction, float anidir,
                                   Empty ofc) {
  Log::Info(gameObject()->name + " plays " + animation);
  onFrameChange = std::move(ofc);
  FaceDirection(direction);
  if (direction != 0) facingDirection_ = static_cast<int>(direction);

  SpriteSheet* s = sheet.operator->();
  // Every match is played in turn, so with duplicate names the last one stays.
  for (size_t i = 0; i < s->animations.size(); ++i) {
    const SpriteAnimation& a = s->animations[i];
    if (a.name != animation) continue;
    currentSheet_ = s;
    currentIndex_ = static_cast<int>(i);
    // Starts at the outer edge of the first frame shown, so that it lasts about as long as the
    // others: with frameFirst 4 the counter starts at 3.51, which rounds to 4, and leaves the
    // frame after 4.5.
    frame = anidir < 0 ? a.frameLast + 0.49f : a.frameFirst - 0.49f;
    frameDirection = globalFramerate * anidir;
    SetSprite(s->SpriteAt(Nearest(frame)));
    paused = false;
    nextFrameIn = timePerFrame * 0.5f;
  }
}

void AnimatedSprite::ContinueAnimation(const std::string& animation, float direction, float anidir,
                                       Empty ofc) {
  FaceDirection(direction);
  const SpriteAnimation* cur = currentAnimation();
  // A positive product means both run the same way; after StopAnimation it is 0, so the animation
  // starts again. When nothing restarts, a new speed in the same direction is not taken over and a
  // pause stays in force.
  if (cur && cur->name == animation && frameDirection * anidir > 0 && ofc == onFrameChange) return;
  paused = false;
  PlayAnimation(animation, direction, anidir, std::move(ofc));
}

// The speed is lost here, so UnPause cannot resume the animation; it takes a new play.
void AnimatedSprite::StopAnimation() { frameDirection = 0; }

void AnimatedSprite::Pause() {
  paused = true;
  // UpdateFully counts down only values above 0, so -1 means a pause without an end.
  pauseTime = -1;
}

void AnimatedSprite::PauseForFrames(int frames) {
  paused = true;
  // Scaled by the speed because the countdown is too, so the speed cancels out: 9 frames at a rate
  // of 18 last 0.5 s, whether the animation runs at 1x or 2x.
  pauseTime = static_cast<float>(frames) * (1.0f / globalFramerate) * std::fabs(frameDirection);
}

void AnimatedSprite::UnPause() { paused = false; }

// Moves just the counter; the picture and any end action follow in a later Update.
void AnimatedSprite::AdvanceFrame(float amount) { frame += amount; }

bool AnimatedSprite::HasAnimation(const std::string& animation) const {
  return sheet->FindAnimation(animation) != nullptr;
}

void AnimatedSprite::SetSprite(Sprite* sprite) {
  if (SpriteRenderer* r = sprender.get()) r->sprite = sprite;
  if (Image* i = targetImage.get()) i->sprite = sprite;
}

void AnimatedSprite::Copy(AnimatedSprite* aspr) {
  if (!aspr) throw NullReferenceError("Copy needs an AnimatedSprite to copy");
  const SpriteAnimation* a = aspr->currentAnimation();
  if (!a) throw NullReferenceError(aspr->gameObject()->name + " has no current animation to copy");
  sheet = aspr->sheet;
  const std::string animation = a->name;
  // Comes before the assignments below, since a restart would overwrite the counters copied there.
  // Direction 0 leaves this object's own facing alone.
  ContinueAnimation(animation, 0, 1, {});
  frame = aspr->frame;
  frameDirection = aspr->frameDirection;
  nextFrameIn = aspr->nextFrameIn;
  lastFrame = aspr->lastFrame;
}

void AnimatedSprite::OnAnimationEnd(Empty function) { onAnimationEnd = std::move(function); }

int AnimatedSprite::Frame() const { return Nearest(frame); }

const std::string& AnimatedSprite::CurrentAnimationName() const {
  const SpriteAnimation* a = currentAnimation();
  if (!a) throw NullReferenceError(gameObject()->name + " has no current animation");
  return a->name;
}

void AnimatedSprite::RunEnd(const SpriteAnimation& anim, EndAction end, float dt) {
  const bool high = end == EndAction::High;
  const bool advanced = anim.animationStyle == SpriteAnimation::AnimationStyle::Advanced;
  switch (anim.repeat) {
    case SpriteAnimation::RepeatStyle::Loop:
      if (advanced)
        frame = high ? -0.49f : (ComplexCount(anim) - 1) + 0.49f;
      else
        frame = high ? anim.frameFirst - 0.49f : anim.frameLast + 0.49f;
      break;
    case SpriteAnimation::RepeatStyle::PingPong:
      // Simple frames 0 to 3 running up reach 4 at 3.5, go back to 3.49 and then run down.
      if (advanced)
        frame = high ? static_cast<float>(ComplexCount(anim) - 1) : -0.49f;
      else
        frame = high ? anim.frameLast + 0.49f : anim.frameFirst - 0.49f;
      frameDirection = -frameDirection;
      break;
    case SpriteAnimation::RepeatStyle::StayAtEnd:
      // lastFrame is the frame shown before the step. frameDirection is kept, so the counter runs
      // over the end again and the end callback and messageOnEnd repeat until the animation is
      // stopped or replaced.
      frame = static_cast<float>(lastFrame);
      nextFrameIn -= Mathf::Sign(frameDirection) * dt;
      break;
    case SpriteAnimation::RepeatStyle::DieAtEnd:
      frame = 0;
      Object::Destroy(gameObject());
      break;
    case SpriteAnimation::RepeatStyle::PlayAnimation: {
      const std::string next = anim.nextAnimation;
      // Carries over the sense of play but not the speed, which becomes 1 or -1 times the global
      // rate. The empty callback drops onFrameChange, while onAnimationEnd stays set.
      PlayAnimation(next, 0, Mathf::Sign(frameDirection), {});
      break;
    }
  }
}

void AnimatedSprite::Update() {
  const SpriteAnimation* anim = currentAnimation();
  if (!anim || frameDirection == 0) return;
  // Most frames of a playing Simple animation move the counter inside the animation and either
  // keep the shown frame or show the next one with nothing to call: done here, on the hot
  // fields alone. Everything else (pauses, ends, callbacks, messages) takes the full update.
  if (!paused && nextFrameIn >= 0 &&
      anim->animationStyle == SpriteAnimation::AnimationStyle::Simple) {
    // Kept in a local until a path below returns; UpdateFully adds the step itself, so writing
    // frame first would count it twice.
    const float next = frame + frameDirection * Time::deltaTime;
    const int f = Nearest(next);
    if (f >= anim->frameFirst && f < anim->frameLast + 1) {
      if (f == lastFrame) {
        frame = next;
        justChangedFrames_ = false;
        return;
      }
      if (!onFrameChange && anim->messages.empty()) {
        frame = next;
        justChangedFrames_ = true;
        SetSprite(sheet->SpriteAt(f));
        lastFrame = f;
        return;
      }
    }
  }
  UpdateFully(anim);
}

// Works in a fixed order: pause, step, end action, picture, frame callback, frame messages, then
// the end callback and messageOnEnd.
void AnimatedSprite::UpdateFully(const SpriteAnimation* anim) {
  const float dt = Time::deltaTime;

  if (paused) {
    // Counts down by the speed's magnitude, so a pause lasts as long backward as forward. A
    // count that lands exactly on 0 also ends it; it would otherwise turn into an open pause.
    if (pauseTime > 0) {
      pauseTime -= std::fabs(frameDirection) * dt;
      if (pauseTime <= 0) paused = false;
    }
    return;
  }

  const bool advanced = anim->animationStyle == SpriteAnimation::AnimationStyle::Advanced;
  if (advanced) {
    if (Nearest(frame) >= ComplexCount(*anim)) frame = 0;
    const auto& cf = ComplexAt(*anim, Nearest(frame));
    // A longer complex frame slows the counter: at 18 frames per second and a time step of 1/60 s
    // it moves 0.3, or 0.15 when lengthInFrames is 2.
    frame += frameDirection * dt / cf.lengthInFrames;
  } else {
    frame += frameDirection * dt;
  }

  int thisFrame = Nearest(frame);
  bool ended = false;
  if (advanced) {
    const int count = ComplexCount(*anim);
    if (thisFrame < 0) {
      ended = true;
      RunEnd(*anim, EndAction::Low, dt);
    } else if (thisFrame >= count) {
      ended = true;
      RunEnd(*anim, EndAction::High, dt);
    }
  } else {
    if (thisFrame < anim->frameFirst) {
      ended = true;
      RunEnd(*anim, EndAction::Low, dt);
      // The low end may have chained into another animation; the high test reads that one.
      anim = currentAnimation();
    }
    if (anim && thisFrame >= anim->frameLast + 1) {
      ended = true;
      RunEnd(*anim, EndAction::High, dt);
    }
  }

  // Only an end action can have switched the animation so far.
  const SpriteAnimation* cur = ended ? currentAnimation() : anim;
  // Read again because an end action moves the counter: in a loop over 0 to 3, a 4 has become 0 by
  // now.
  thisFrame = Nearest(frame);
  // A negative nextFrameIn counts as a change even on the same frame, so the picture is set and
  // the callback runs again.
  const bool changed = thisFrame != lastFrame || nextFrameIn < 0;
  justChangedFrames_ = changed;

  if (changed && cur) {
    // Only a callback or a frame message can switch the animation here.
    const bool mayChange = static_cast<bool>(onFrameChange) || !cur->messages.empty();
    std::string before;
    if (mayChange) before = cur->name;
    const Ref<SpriteSheet> sheetBefore = currentSheet_;
    const int indexBefore = currentIndex_;

    int index = thisFrame;
    if (cur->animationStyle == SpriteAnimation::AnimationStyle::Advanced) {
      if (Nearest(frame) >= ComplexCount(*cur)) frame = 0;
      // Only the picture uses the complex frame's sprite number; messages are matched against
      // thisFrame, the place in the list.
      index = ComplexAt(*cur, Nearest(frame)).sprite;
    }
    SetSprite(sheet->SpriteAt(index));
    if (nextFrameIn < 0) nextFrameIn += timePerFrame * 0.5f;

    if (onFrameChange) {
      const Empty callback = onFrameChange;  // may be replaced while it runs
      callback();
    }
    // Without a callback, nothing ran that could give the animation messages.
    for (size_t i = 0; mayChange; ++i) {
      // Looked up for each message, as the callback or a receiver may have changed the list. The
      // messages are those of the animation that was current before the callback, even if it
      // started another.
      const SpriteAnimation* a = RecordOf(sheetBefore, indexBefore);
      if (!a || i >= a->messages.size()) break;
      if (a->messages[i].frame != thisFrame) continue;
      const AnimatedSpriteMessage m = a->messages[i];  // receivers may edit the sheet
      m.SendTo(myObject);
    }

    if (mayChange) {
      const SpriteAnimation* now = currentAnimation();
      // After a switch the rest belongs to the old animation, so its end callback and end message
      // are skipped. The test is by name: replaying the same animation does not count as a switch.
      if (!now || now->name != before) {
        lastFrame = Nearest(frame);
        return;
      }
    }
  }

  if (ended) {
    if (onAnimationEnd) {
      const Empty callback = onAnimationEnd;
      callback();
    }
    // Read after the callback, so the end message is that of whichever animation is current by
    // then.
    const SpriteAnimation* now = currentAnimation();
    if (now && !now->messageOnEnd.empty()) {
      const std::string message = now->messageOnEnd;
      gameObject()->SendMessage(message, SendMessageOptions::DontRequireReceiver);
    }
  }
  lastFrame = thisFrame;
}
