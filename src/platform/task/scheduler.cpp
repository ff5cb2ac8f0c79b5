/*
 * Runs coroutine tasks and delayed by-name calls on the engine's frame clock. Start gives a
 * coroutine a record and a slot and resumes it at once; at a wait the coroutine stores its
 * condition in the record, and RunPass resumes it once that condition holds. Ending a task frees
 * its frame, makes its handles stale and resumes the tasks waiting for it. The ended record stays
 * listed until Compact finds no resume on the stack, because callers further up may still hold
 * pointers to it. Delayed calls live in a separate list with its own pass.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/time.h"
#include "platform/reflect/type_info.h"
#include "platform/task/task.h"

// The scheduler's side of one task. State::tasks owns the record, the record owns the coroutine
// frame through `h`, and the frame's promise points back here.
struct TaskRecord {
  // From the engine's blocks: the task pass reads records made one after another.
  static void* operator new(std::size_t size) { return engine_detail::TakeBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept {
    engine_detail::GiveBlock(p, size);
  }
  Task::Handle h;
  Ref<Component> ownerRef;  // unassigned for an engine task
  std::string name;
  uint32_t slot = 0;
  uint64_t seq = 0;                 // start order
  std::vector<TaskHandle> waiters;  // tasks suspended on this one
  TaskWait wait;
  // Due time of a Seconds or Realtime wait, on the scaled or the unscaled clock respectively.
  double until = 0;
  int suspendFrame = 0;
  // Number of the pass current at the last resume; keeps a task from being resumed twice in one
  // pass.
  uint64_t lastPass = 0;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

namespace {

// `gen` rises when the slot's task ends, so a handle with slot 3, gen 1 no longer matches once
// slot 3 has moved on to gen 2.
struct Slot {
  TaskRecord* rec = nullptr;
  uint32_t gen = 1;
};

struct State {
  std::vector<std::unique_ptr<TaskRecord>> tasks;  // in start order
  // Slot 0 is a placeholder no task gets, which is why a default TaskHandle reads as not running.
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeSlots;
  uint64_t pass = 0;
  uint64_t seq = 0;
  int running = 0;
  size_t doneCount = 0;  // ended records still in `tasks`
  int depth = 0;         // nested resumes: records up the stack must outlive them
  bool inPass = false;
};
State& st() {
  static State s;
  return s;
}

std::string OwnerName(const TaskRecord* r) {
  Component* c = r->ownerRef.get();
  return c && c->gameObject() ? c->gameObject()->name : "Task";
}

// Ends a task without resuming its waiters; callers do that where it is wanted. `done` is set
// before the frame is destroyed, so a stop issued by a destructor in that frame finds nothing left
// to do.
void Finish(TaskRecord* r) {
  if (r->done) return;
  r->done = true;
  if (r->h) {
    r->h.destroy();
    r->h = {};
  }
  auto& s = st();
  s.slots[r->slot].rec = nullptr;
  ++s.slots[r->slot].gen;
  s.freeSlots.push_back(r->slot);
  s.running--;
  s.doneCount++;
  if (Component* c = r->ownerRef.get()) engine_detail::ComponentLifecycle::Of(c).runningTasks--;
}

void ResumeWaiters(TaskRecord* ended);

/// Resumes a suspended task; handles its end, a stop requested while it ran, and errors.
void Resume(TaskRecord* r) {
  if (r->done || r->running) return;
  auto& s = st();
  r->running = true;
  r->lastPass = s.pass;
  // While the depth is above 0 Compact does nothing, so `r` is still valid after the coroutine
  // returns, even if it stopped other tasks.
  ++s.depth;
  r->h.resume();
  --s.depth;
  r->running = false;
  // The promise lies in the coroutine frame, so the error is taken out and logged before Finish
  // destroys it. Waiters don't receive the error: they resume as after a normal end.
  if (auto err = r->h.promise().error) {
    r->h.promise().error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      Log::Error(OwnerName(r) + ": " + e.what() + " (in task" +
                 (r->name.empty() ? "" : " " + r->name) + ")");
    } catch (...) {
      Log::Error(OwnerName(r) + ": unknown error in task");
    }
    Finish(r);
  } else if (r->h.done() || r->stopRequested) {
    Finish(r);
  }
  if (r->done) ResumeWaiters(r);
}

// A waiter resumes as soon as the task it waits for has ended, in the same frame, in start
// order. Only the ended task's own waiters are looked at.
void ResumeWaiters(TaskRecord* ended) {
  if (ended->waiters.empty()) return;
  // The list holds handles, so a waiter stopped in the meantime yields no record and drops out.
  std::vector<TaskHandle> list = std::move(ended->waiters);
  ended->waiters.clear();
  std::vector<TaskRecord*> ready;
  ready.reserve(list.size());
  for (const TaskHandle& h : list) {
    TaskRecord* w = h.record();
    if (w && !w->running && w->wait.kind == TaskWait::Kind::Task && !w->wait.task.IsRunning() &&
        w->h && std::find(ready.begin(), ready.end(), w) == ready.end())
      ready.push_back(w);
  }
  // Waiters are listed in the order they began waiting. If task 7 waited first and task 3 second,
  // sorting by `seq` resumes 3 before 7.
  if (ready.size() > 1)
    std::sort(ready.begin(), ready.end(),
              [](const TaskRecord* a, const TaskRecord* b) { return a->seq < b->seq; });
  auto& s = st();
  ++s.depth;  // the records in `ready` stay while they are resumed
  // The conditions are tested again because a waiter resumed earlier in this loop may have stopped
  // a later one or resumed it into another wait.
  for (TaskRecord* w : ready)
    if (!w->done && !w->running && w->wait.kind == TaskWait::Kind::Task &&
        !w->wait.task.IsRunning())
      Resume(w);
  --s.depth;
}

// A task suspended in frame 10 is refused for the rest of frame 10 and first considered in frame
// 11. The 1e-9 absorbs rounding in summed frame times: ten steps of 0.1 give slightly less than 1,
// yet a one-second wait counts as over.
bool Ready(const TaskRecord* r) {
  if (Time::frameCount <= r->suspendFrame) return false;
  switch (r->wait.kind) {
    case TaskWait::Kind::Frame: return true;
    case TaskWait::Kind::Seconds: return Time::timeAsDouble + 1e-9 >= r->until;
    case TaskWait::Kind::Realtime: return Time::unscaledTimeAsDouble + 1e-9 >= r->until;
    case TaskWait::Kind::Until: return r->wait.until();
    case TaskWait::Kind::Task: return !r->wait.task.IsRunning();
  }
  return true;
}

void Compact() {
  auto& s = st();
  if (s.doneCount == 0 || s.depth > 0) return;
  s.tasks.erase(std::remove_if(s.tasks.begin(), s.tasks.end(), [](auto& t) { return t->done; }),
                s.tasks.end());
  s.doneCount = 0;
}

/// Outside the task pass: compacts once ended records are half the list, so a run of stops
/// costs linear time overall.
void CompactSome() {
  auto& s = st();
  // With 10 records, 5 ended ones are left alone and the 6th triggers the erase. During a pass
  // nothing is erased, since RunPass walks the list by index.
  if (!s.inPass && s.doneCount * 2 > s.tasks.size()) Compact();
}

TaskHandle HandleOf(const TaskRecord* r) { return {r->slot, st().slots[r->slot].gen}; }

/// The owner's handles: drops ended ones once they outnumber the running ones.
void AddToOwner(Component* owner, TaskHandle h) {
  auto& cs = engine_detail::ComponentLifecycle::Of(owner);
  // With 8 handles and 3 running tasks the ended ones are erased (8 > 6); with 4 running they
  // stay. Lists shorter than 8 aren't worth the walk.
  if (cs.tasks.size() >= 8 && cs.tasks.size() > 2 * static_cast<size_t>(cs.runningTasks))
    cs.tasks.erase(std::remove_if(cs.tasks.begin(), cs.tasks.end(),
                                  [](const TaskHandle& t) { return !t.IsRunning(); }),
                   cs.tasks.end());
  cs.tasks.push_back(h);
}

}  // namespace

namespace task_detail {
// Records what the coroutine waits for, just before control returns to Resume. Due times are fixed
// here: 0.5 seconds asked for at 10.2 gives 10.7.
void Suspend(TaskRecord* r, TaskWait&& w) {
  if (!r) return;
  if (w.kind == TaskWait::Kind::Frame) {  // the common wait: nothing to move
    // Only a wait of that kind leaves a predicate or a task behind.
    if (r->wait.kind == TaskWait::Kind::Until) r->wait.until = nullptr;
    if (r->wait.kind == TaskWait::Kind::Task) r->wait.task = {};
    r->wait.kind = w.kind;
    r->suspendFrame = Time::frameCount;
    return;
  }
  r->wait = std::move(w);
  r->suspendFrame = Time::frameCount;
  if (r->wait.kind == TaskWait::Kind::Seconds) r->until = Time::timeAsDouble + r->wait.seconds;
  if (r->wait.kind == TaskWait::Kind::Realtime)
    r->until = Time::unscaledTimeAsDouble + r->wait.seconds;
  if (r->wait.kind == TaskWait::Kind::Task) {
    r->suspendFrame = -1;  // may resume in the same frame
    // Registering with the awaited task lets its end resume this one directly, without waiting for
    // a pass.
    if (TaskRecord* t = r->wait.task.record()) t->waiters.push_back(HandleOf(r));
  }
}
}  // namespace task_detail

bool TaskHandle::IsRunning() const {
  auto& s = st();
  return slot_ != 0 && slot_ < s.slots.size() && s.slots[slot_].gen == gen_ && s.slots[slot_].rec;
}

TaskRecord* TaskHandle::record() const { return IsRunning() ? st().slots[slot_].rec : nullptr; }

void TaskHandle::Stop() const { Scheduler::Stop(*this); }

void* Task::promise_type::operator new(std::size_t size) { return engine_detail::TakeBlock(size); }

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
  engine_detail::GiveBlock(p, size);
}

// The inner task runs to its first wait before the outer one suspends; if it ends there, the outer
// task carries on without suspending. The two are separate records: stopping the outer leaves the
// inner running, while stopping the inner resumes the outer.
TaskHandle Task::promise_type::await_transform(Task&& t) {
  Component* owner = record ? record->ownerRef.get() : nullptr;
  return Scheduler::Start(owner, std::move(t), {});
}

TaskHandle Scheduler::Start(Component* owner, Task t, const std::string& name) {
  if (!t.valid()) return {};
  auto& s = st();
  auto rec = std::make_unique<TaskRecord>();
  TaskRecord* r = rec.get();
  r->h = t.Release();
  // Must be set before the first resume: awaiters reach the record through the promise, and
  // Suspend ignores a null one.
  r->h.promise().record = r;
  r->ownerRef.Reset(owner);
  r->name = name;
  r->seq = ++s.seq;
  if (!s.freeSlots.empty()) {
    r->slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    r->slot = static_cast<uint32_t>(s.slots.size());
    s.slots.push_back({});
  }
  s.slots[r->slot].rec = r;
  // Built before the task runs, because the task may end during that run and raise the slot's
  // `gen`. The caller then gets a handle that reads as not running.
  TaskHandle handle(r->slot, s.slots[r->slot].gen);
  s.running++;
  if (owner) {
    AddToOwner(owner, handle);
    engine_detail::ComponentLifecycle::Of(owner).runningTasks++;
  }
  s.tasks.push_back(std::move(rec));
  // Tasks of an inactive or destroyed owner do not run.
  if (owner && (!owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
    Finish(r);
    return handle;
  }
  Resume(r);
  return handle;
}

namespace {
// A running coroutine can't be destroyed from inside itself, so it is only marked, and Resume
// finishes it when control comes back. A suspended one ends here, and its waiters resume before
// this returns.
void StopRecord(TaskRecord* r) {
  if (r->done) return;
  if (r->running)
    r->stopRequested = true;  // ends at its next wait
  else {
    Finish(r);
    ResumeWaiters(r);
  }
}

/// Stops the owner's tasks (those named `name`, if given) in start order.
void StopOwned(Component* owner, const std::string* name) {
  auto& cs = engine_detail::ComponentLifecycle::Of(owner);
  if (cs.runningTasks <= 0) return;
  // A copy: stopping resumes waiters, which may start tasks for this owner.
  std::vector<TaskHandle> handles = cs.tasks;
  for (const TaskHandle& h : handles) {
    TaskRecord* r = h.record();
    if (r && r->ownerRef.get() == owner && (!name || r->name == *name)) StopRecord(r);
  }
}
}  // namespace

void Scheduler::StopAll(Component* owner) {
  if (!owner || engine_detail::ComponentLifecycle::Of(owner).runningTasks <= 0) return;
  StopOwned(owner, nullptr);
  CompactSome();
}

void Scheduler::Stop(Component* owner, const std::string& name) {
  auto& s = st();
  if (owner) {
    StopOwned(owner, &name);
  } else {
    // Indexed, with the size read each time, since a resumed waiter may start tasks and grow the
    // vector.
    for (size_t i = 0; i < s.tasks.size(); ++i) {
      TaskRecord* r = s.tasks[i].get();
      if (!r->done && r->ownerRef.get() == owner && r->name == name) StopRecord(r);
    }
  }
  CompactSome();
}

void Scheduler::Stop(TaskHandle h) {
  if (TaskRecord* r = h.record()) StopRecord(r);
  CompactSome();
}

void Scheduler::RunPass() {
  auto& s = st();
  ++s.pass;
  s.inPass = true;
  // Tasks started during the pass land beyond `n`; they have already run to their first wait.
  size_t n = s.tasks.size();
  for (size_t i = 0; i < n && i < s.tasks.size(); ++i) {
    TaskRecord* r = s.tasks[i].get();
    if (r->done || r->running || r->lastPass == s.pass) continue;
    // The owner was destroyed. Waiters aren't resumed here; Ready finds their awaited task ended
    // when a pass next reaches them.
    if (r->ownerRef.WasAssigned() && !r->ownerRef) {
      Finish(r);
      continue;
    }
    if (Ready(r)) Resume(r);
  }
  s.inPass = false;
  Compact();
}

int Scheduler::RunningCount() { return st().running; }

// Frames are destroyed directly, without Finish, so no waiter resumes during the teardown.
void Scheduler::Reset() {
  auto& s = st();
  for (auto& t : s.tasks)
    if (t->h) {
      t->h.destroy();
      t->h = {};
    }
  s.tasks.clear();
  s.slots.assign(1, Slot{});
  s.freeSlots.clear();
  s.running = 0;
  s.doneCount = 0;
  s.depth = 0;
  s.inPass = false;
}

// --- delayed by-name calls --------------------------------------------------------------------

namespace {
// One pending call. A `repeat` of 0 or less means it runs once; `cancelled` marks the entry for
// removal at the end of the next pass that finds the list non-empty.
struct Invocation {
  Ref<Behaviour> target;
  std::string method;
  double due;
  float repeat;
  bool cancelled = false;
};
std::vector<Invocation>& invocations() {
  static std::vector<Invocation> v;
  return v;
}
}  // namespace

void Invocations::Add(Behaviour* b, const std::string& method, float delay, float repeatRate) {
  invocations().push_back(
      {Ref<Behaviour>(b), method, Time::timeAsDouble + std::max(0.0f, delay), repeatRate});
}

// Only marks entries, so a method called from RunPass can cancel calls without shifting the
// indices in use there. A null `method` matches all of the behaviour's calls.
void Invocations::Cancel(const Behaviour* b, const std::string* method) {
  for (auto& i : invocations())
    if (i.target.get() == b && (!method || i.method == *method)) i.cancelled = true;
}

bool Invocations::IsInvoking(const Behaviour* b, const std::string* method) {
  for (auto& i : invocations())
    if (!i.cancelled && i.target.get() == b && (!method || i.method == *method)) return true;
  return false;
}

void Invocations::RunPass() {
  auto& list = invocations();
  if (list.empty()) return;
  // Calls added by the invoked methods wait for a later pass, even with a delay of 0.
  size_t n = list.size();
  for (size_t k = 0; k < n; ++k) {
    if (list[k].cancelled || Time::timeAsDouble + 1e-9 < list[k].due) continue;
    Behaviour* b = list[k].target.get();
    if (!b) {
      list[k].cancelled = true;
      continue;
    }
    // Copied because the call may add entries and move the list's storage.
    std::string method = list[k].method;
    // Updated before the call, so a method that cancels itself stays cancelled. A late repeat
    // catches up one call per pass: due at 1.0 with repeat 0.5, a pass at 1.7 calls once and sets
    // 1.5, which the next pass finds due again.
    if (list[k].repeat > 0)
      list[k].due += list[k].repeat;
    else
      list[k].cancelled = true;
    std::string error;
    if (!Messages::Call(b, method, MessageArg(), &error))
      Log::Error("Trying to Invoke method: " + b->GetTypeName() + "." + method +
                 " couldn't be called." + (error.empty() ? "" : " " + error));
  }
  list.erase(
      std::remove_if(list.begin(), list.end(), [](const Invocation& i) { return i.cancelled; }),
      list.end());
}

void Invocations::Reset() { invocations().clear(); }
