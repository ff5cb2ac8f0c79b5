#pragma once
// Velmora: the framework's root component. Its scene object, "Velmora", is created on first use
// of any shared member, survives scene loads and runs floating tasks and the screen-size watch.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math/vector2.h"
#include "platform/task/task.h"

class Velmora : public Behaviour {
 public:
  /// Handler type of onScreenSizeChanged: no arguments, no result.
  using Empty = std::function<void()>;

  /// An Event<> whose subscription brings the root to life (so its handlers get raised).
  class RootEvent : public Event<> {
   public:
    int Subscribe(Empty handler, const void* owner = nullptr);
  };

  /// Reads as the root component and, like every shared member, creates the root first when
  /// there is none; so it is never null.
  class RootHandle {
   public:
    Velmora* get() const;
    Velmora* operator->() const { return get(); }
    Velmora& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
  };

  /// The root component.
  static const RootHandle instance;
  /// Raised once in each frame whose screen size differs from the previous frame's; handlers
  /// still see the old size in lastScreenSize.
  static RootEvent onScreenSizeChanged;

  /// Screen width and height in pixels as last seen; (0, 0) until the root's first frame.
  Vector2 lastScreenSize;

  /// The root component, created first when there is none.
  static Velmora* Instance();
  /// Runs `routine` as a task of the root, so it outlives whatever started it (also scene loads).
  static TaskHandle StartFloatingTask(Task routine);

  void Start() override;
  void Update() override;
};
