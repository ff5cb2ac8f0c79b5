#pragma once
// The frame loop. One Engine::Step(dt) is one frame, in this order:
//   1. the backend delivers input and the screen size          (FramePhase::Input)
//   2. fixed steps of Time::fixedDeltaTime scaled seconds, as many as have accrued:
//      FixedUpdate, then the physics step and its contact callbacks (FramePhase::FixedStep)
//   3. Start of every behaviour that has not started
//   4. Update                                                   (FramePhase::PreUpdate before it)
//   5. tasks and delayed by-name calls whose wait is over, timed destroys
//   6. LateUpdate
//   7. rendering and GUI passes                                 (FramePhase::Render)
//   8. end of frame: pending destroys (OnDisable, OnDestroy), then a requested scene load
#include <cstdint>
#include <functional>
#include <string>

class Behaviour;
class GameObject;
class Component;

enum class FramePhase { Input, FixedStep, PreUpdate, Render, EndOfFrame };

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

  /// Adds a function run in the given phase of every frame (modules such as physics and
  /// rendering use it). Returns an id for RemoveFrameHook.
  static int AddFrameHook(FramePhase phase, std::function<void()> fn);
  static void RemoveFrameHook(int id);

  /// Registers a function that resets a module's shared state between tests and runs.
  static void AddResetHook(std::function<void()> fn);
  /// Destroys every scene object (running OnDisable/OnDestroy), stops tasks and delayed calls,
  /// resets time and every registered module's shared state.
  static void Reset();
  /// Destroys everything at program end (hooks run; preferences are saved by their module).
  static void Shutdown();

  /// Calls `fn`, catching and logging what it throws with the object's name.
  static void Guard(const Component* c, const char* hook, const std::function<void()>& fn);

  static int behaviourCount();
  /// Bumped whenever a parent link or a component list changes, so caches of lookups up and
  /// down the hierarchy know when to refresh.
  static inline uint64_t hierarchyVersion = 1;
  static bool inFrame();
};

/// Runs a reset function registered at static-initialisation time.
struct ResetHook {
  explicit ResetHook(std::function<void()> fn) { Engine::AddResetHook(std::move(fn)); }
};
#define VLM_ON_RESET_CAT2(a, b) a##b
#define VLM_ON_RESET_CAT(a, b) VLM_ON_RESET_CAT2(a, b)
/// VLM_ON_RESET({ GameManager::single = nullptr; });
#define VLM_ON_RESET(body) static ResetHook VLM_ON_RESET_CAT(vlm_reset_, __LINE__)([] body)
