#pragma once
// The frame loop. One Engine::Step(dt) is one frame, in this order (module passes in brackets;
// hooks added for a phase run after that phase's passes, in the order they were added):
//   1. [InputFrame] input state turns over; the backend delivers input and the screen size;
//      FramePhase::Input hooks
//   2. fixed steps of Time::fixedDeltaTime scaled seconds, as many as have accrued:
//      FixedUpdate, [PhysicsStep] the physics step and its contact callbacks, FixedStep hooks
//   3. Start of every behaviour that has not started
//   4. [UiPointer] [ColliderPointer] [AdvertPoll] [SocialPoll], PreUpdate hooks, then Update
//   5. tasks and delayed by-name calls whose wait is over, timed destroys
//   6. LateUpdate
//   7. Render hooks, then the backend draws
//   8. end of frame: pending destroys (OnDisable, OnDestroy), [DebugLines], [AudioMix],
//      EndOfFrame hooks, then a requested scene load
#include <cstdint>
#include <functional>
#include <string>

class Behaviour;
class GameObject;
class Component;

enum class FramePhase { Input, FixedStep, PreUpdate, Render, EndOfFrame };

/// The passes modules add to the frame. Where each runs is written once, in Engine::Step (see
/// above), so the order does not depend on which module happened to register first.
enum class FramePass {
  InputFrame,       ///< input: key, button and touch states turn over
  PhysicsStep,      ///< physics: the simulation step and contact callbacks
  UiPointer,        ///< ui: Buttons the pointer clicks
  ColliderPointer,  ///< physics: OnMouse* hooks of colliders under the pointer
  AdvertPoll,       ///< services: the local advert SDK's loads and shown adverts
  SocialPoll,       ///< services: the local social SDK's replies
  DebugLines,       ///< render: debug lines whose time is up are dropped
  AudioMix,         ///< audio: a device without a thread of its own mixes the frame's sound
};

/// What a backend (headless, desktop window, web page) supplies to the frame.
class Backend {
 public:
  virtual ~Backend() = default;
  /// Step 1: poll events into Input and Screen.
  virtual void PollInput() {}
  /// Step 7: draw the scene.
  virtual void Render() {}
  virtual bool QuitRequested() const { return false; }
};

struct Engine {
  static void Step(float dt);
  static void SetBackend(Backend* b);
  static Backend* backend();

  /// Adds a function run in the given phase of every frame, after the phase's module passes.
  /// Returns an id for RemoveFrameHook.
  static int AddFrameHook(FramePhase phase, std::function<void()> fn);
  /// Adds a function to a module pass; several in one pass run in the order they were added.
  static int AddFrameHook(FramePass pass, std::function<void()> fn);
  static void RemoveFrameHook(int id);

  /// Registers a function that resets a module's shared state between tests and runs.
  static void AddResetHook(std::function<void()> fn);
  /// Destroys every scene object (running OnDisable/OnDestroy), stops tasks and delayed calls,
  /// resets time and every registered module's shared state.
  static void Reset();
  /// Destroys everything at program end (hooks run; preferences are saved by their module).
  static void Shutdown();
  /// OnApplicationQuit of every live behaviour, once, in the order they came to life: the part
  /// of Shutdown a process that exits at once still owes its behaviours.
  static void RunQuitHooks();

  /// Calls `fn`, catching and logging what it throws with the object's name.
  static void Guard(const Component* c, const char* hook, const std::function<void()>& fn);

  static int behaviourCount();
  /// Live behaviours that override an OnMouse* hook.
  static int mouseListenerCount();
  /// Bumped whenever a parent link or a component list changes, or an object is queued for
  /// destruction, so caches of lookups up and down the hierarchy know when to refresh.
  static inline uint64_t hierarchyVersion = 1;
  static bool inFrame();
  /// The dt given to the Step in progress (never negative, unscaled); passes that run before the
  /// clock advances read it.
  static float stepDeltaTime();
};

/// Runs a reset function registered at static-initialisation time.
struct ResetHook {
  explicit ResetHook(std::function<void()> fn) { Engine::AddResetHook(std::move(fn)); }
};
#define VLM_ON_RESET_CAT2(a, b) a##b
#define VLM_ON_RESET_CAT(a, b) VLM_ON_RESET_CAT2(a, b)
/// VLM_ON_RESET({ GameManager::single = nullptr; });
#define VLM_ON_RESET(body) static ResetHook VLM_ON_RESET_CAT(vlm_reset_, __LINE__)([] body)
