#pragma once
// AnimatedSprite: plays a named animation of a SpriteSheet on the object's sprite renderer or
// UI image at 18 base frames per second, faces left or right, sends the animation's frame
// messages and runs its end handling (loop, ping-pong, hold, die or chain).
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "framework/animation/sprite_animation.h"
#include "framework/animation/sprite_sheet.h"
#include "platform/core/component.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/object.h"

class GameObject;
class Image;
class Sprite;
class SpriteRenderer;

/// AnimatedSprite::Empty: a callback without arguments. Copies compare equal to each other (and two
/// empty ones are equal), so ContinueAnimation can tell whether the same callback is passed again;
/// a callback bound with Bind(object, &T::Method) equals every other binding of that pair.
class AnimatedSpriteCallback {
 public:
  AnimatedSpriteCallback() = default;
  AnimatedSpriteCallback(std::nullptr_t) {}
  template <class F,
            class = std::enable_if_t<std::is_invocable_v<F&> &&
                                     !std::is_same_v<std::decay_t<F>, AnimatedSpriteCallback>>>
  AnimatedSpriteCallback(F fn) : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {}

  template <class T>
  static AnimatedSpriteCallback Bind(T* target, void (T::*method)()) {
    AnimatedSpriteCallback e([target, method] { (target->*method)(); });
    e.target_ = target;
    static_assert(sizeof(method) <= sizeof(e.method_), "member pointer too large");
    std::memcpy(e.method_, &method, sizeof(method));
    return e;
  }

  explicit operator bool() const { return fn_ != nullptr; }
  void operator()() const {
    if (fn_) (*fn_)();
  }
  bool operator==(const AnimatedSpriteCallback& o) const {
    if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
    if (target_ || o.target_)
      return target_ == o.target_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    return fn_ == o.fn_;
  }

 private:
  std::shared_ptr<std::function<void()>> fn_;
  const void* target_ = nullptr;
  unsigned char method_[2 * sizeof(void*)] = {};
};

class AnimatedSprite : public Behaviour {
 public:
  /// A callback with no arguments and no result.
  using Empty = AnimatedSpriteCallback;

  /// Base frames per second, and seconds per base frame.
  static float globalFramerate;
  static float timePerFrame;
  /// World rotations for facing right (identity) and left (180 degrees about up).
  static Quaternion right;
  static Quaternion left;

  /// Starts `animation` from its start. `direction` sets the facing (0 leaves it); `anidir` is
  /// the speed factor (negative plays backward, 0 shows the start frame and holds it); `ofc` is
  /// called after each shown-frame change.
  void PlayAnimation(const std::string& animation, float direction = 0, float anidir = 1,
                     Empty ofc = {});
  /// As PlayAnimation, unless `animation` already plays in the same direction with `ofc`.
  void ContinueAnimation(const std::string& animation, float direction = 0, float anidir = 1,
                         Empty ofc = {});
  void StopAnimation();
  /// Pauses until UnPause.
  void Pause();
  /// Pauses for `frames` base frames of play (0: until UnPause).
  void PauseForFrames(int frames);
  void UnPause();
  void AdvanceFrame(float amount);
  bool HasAnimation(const std::string& animation) const;
  void SetSprite(Sprite* sprite);
  /// Takes over `aspr`'s sheet, animation and counter; `aspr` must have an animation.
  void Copy(AnimatedSprite* aspr);
  void OnAnimationEnd(Empty function);

  /// The shown frame index: nearest(frame).
  int Frame() const;
  /// NullReferenceError without a current animation.
  const std::string& CurrentAnimationName() const;
  int FacingDirection() const { return facingDirection_; }
  /// True in an update that changed the shown frame (kept by updates that return early).
  bool JustChangedFrames() const { return justChangedFrames_; }
  bool HasCurrentAnimation() const { return currentAnimation() != nullptr; }

  // Read access for tools and tests.
  float frameCounter() const { return frame; }
  float frameSpeed() const { return frameDirection; }
  bool isPaused() const { return paused; }

 protected:
  void Awake() override;
  void Update() override;

  /// The animation playing, or nullptr (before the first successful PlayAnimation, or once its
  /// sheet is gone).
  const SpriteAnimation* currentAnimation() const;

  /// The full update: pauses, ends, frame-change callbacks and messages.
  void UpdateFully(const SpriteAnimation* anim);

  // What Update reads every frame comes first, side by side and right after the behaviour's
  // own fields, so most frames touch one or two cache lines of each sprite; the start settings
  // are last.
  float frame = 0;
  /// Signed frames per second; 0 is stopped.
  float frameDirection = 0;
  /// Countdown that repeats the frame-change actions while StayAtEnd holds the end.
  float nextFrameIn = 0;
  /// Remaining pause in frames of play; <= 0 while paused means until UnPause.
  float pauseTime = 0;
  bool paused = false;

 private:
  bool justChangedFrames_ = false;
  int currentIndex_ = -1;
  int lastFrame = 0;
  // The current animation is a record of the sheet it was played from, held by index so a
  // destroyed sheet or a grown array never leaves a dangling pointer.
  Ref<SpriteSheet> currentSheet_;

 public:
  Ref<SpriteSheet> sheet;
  /// Output targets, filled on creation from the same object.
  Ref<SpriteRenderer> sprender;
  Ref<Image> targetImage;

 protected:
  Empty onFrameChange;
  Empty onAnimationEnd;
  GameObject* myObject = nullptr;

 private:
  enum class EndAction { None, Low, High };
  void RunEnd(const SpriteAnimation& anim, EndAction end, float dt);
  /// Turns to `left` or `right` by the sign of `direction`; 0 keeps the rotation.
  void FaceDirection(float direction);

  int facingDirection_ = 0;

 public:
  /// Played on creation when set (with `sheet`).
  std::string startAnimation;
  float startSpeed = 1;
  /// Facing of the start animation: negative left, positive right, 0 unchanged.
  int startDirection = 0;
  /// On creation the counter advances by timeOffset + Random[0, randomOffset] frames.
  float randomOffset = 0;
  float timeOffset = 0;
};
