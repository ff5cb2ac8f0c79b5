#pragma once
// Tasks: C++20 coroutines run by the engine's scheduler.
//
//   Task Routine() { co_await WaitForSeconds(1); ... }
//   StartTask(Routine());
//
// A started task runs at once up to its first wait, then resumes in the task pass of a later
// frame (never in the pass in which it waited). It stops when its owner's scene object is
// deactivated or destroyed; ending or stopping a task frees its coroutine frame.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/task/coro.h"

class Component;
struct TaskRecord;

/// Weak handle to a started task.
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  void Stop() const;
  bool operator==(const TaskHandle& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  TaskRecord* record() const;

  // Awaiting a handle waits until that task has ended.
  bool await_ready() const { return !IsRunning(); }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) const;
  void await_resume() const {}

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    // Frames come from the engine's blocks, so the task pass walks frames made side by side.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    TaskRecord* record = nullptr;
    std::exception_ptr error;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    /// `co_await Routine()` starts the routine as a task of the same owner and waits for it.
    TaskHandle await_transform(Task&& t);
    template <class A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

/// Base of the engine's awaitables: each sets the wait of the suspended task's record.
struct TaskWait {
  enum class Kind { Seconds, Realtime, Frame, Until, Task };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> until;
  TaskHandle task;
};
namespace task_detail {
void Suspend(TaskRecord* r, TaskWait&& w);  // by reference: a frame wait moves nothing
}

struct TaskAwaiter {
  TaskWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) { task_detail::Suspend(h.promise().record, std::move(wait)); }
  void await_resume() const noexcept {}
};

/// Waits `s` seconds of scaled game time (stopped while the time scale is 0).
inline TaskAwaiter WaitForSeconds(double s) { return {{TaskWait::Kind::Seconds, s, {}, {}}}; }
/// Waits `s` seconds of real (unscaled) time.
inline TaskAwaiter WaitForSecondsRealtime(double s) {
  return {{TaskWait::Kind::Realtime, s, {}, {}}};
}
/// Waits until the next frame's task pass.
inline TaskAwaiter NextFrame() { return {{TaskWait::Kind::Frame, 0, {}, {}}}; }
/// Checks `pred` once per frame from the next frame on and resumes when it is true.
inline TaskAwaiter WaitUntil(std::function<bool()> pred) {
  return {{TaskWait::Kind::Until, 0, std::move(pred), {}}};
}
inline TaskAwaiter WaitWhile(std::function<bool()> pred) {
  return WaitUntil([p = std::move(pred)] { return !p(); });
}

template <class P>
void TaskHandle::await_suspend(coro::coroutine_handle<P> h) const {
  task_detail::Suspend(h.promise().record, {TaskWait::Kind::Task, 0, {}, *this});
}

/// The scheduler (one per program; reset between tests).
struct Scheduler {
  /// Starts `t` owned by `owner` (may be null: an engine task). Runs it up to its first wait.
  static TaskHandle Start(Component* owner, Task t, const std::string& name = {});
  static void StopAll(Component* owner);
  static void Stop(Component* owner, const std::string& name);
  static void Stop(TaskHandle h);
  /// Resumes every task whose wait is over (step 5 of the frame).
  static void RunPass();
  static int RunningCount();
  /// Stops every task (scene teardown, tests).
  static void Reset();
};
