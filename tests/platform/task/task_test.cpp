/*
 * Checks how coroutine tasks run on their owner: StartTask runs a task up to its first wait, and
 * each Step advances the engine, resuming tasks whose wait is over. Tests observe this through
 * frame numbers, through lines put in a list and through FrameProbe, which counts the coroutine
 * frames still alive. The main themes are waiting, tasks that await others, and the ways a task
 * ends: finishing, throwing, being stopped, or losing its owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_fixture.h"
#include "platform/core/recorder.h"

namespace {

class TaskTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared before the owner exists, so the recording begins with this owner's own Awake and
    // OnEnable lines, which one test compares in full.
    Recording::Clear();
    go = GameObject::Create("Owner");
    owner = go->AddComponent<Recorder>();
  }
  GameObject* go = nullptr;
  Recorder* owner = nullptr;
};

// Counts live coroutine frames through an object that lives in the frame.
struct FrameProbe {
  // Shared by all tests in the process, so tests that use it set it to 0 first.
  static inline int alive = 0;
  FrameProbe() { ++alive; }
  ~FrameProbe() { --alive; }
};

// Writes the frame in which the wait ended. The pointer is copied into the coroutine frame, so the
// variable it points to must outlive the task.
Task WaitThenMark(double seconds, int* frameOut) {
  co_await WaitForSeconds(seconds);
  *frameOut = Time::frameCount;
}

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
  int stage = 0;
  // State is passed as a parameter, not captured: parameters are copied into the coroutine frame,
  // whereas captures stay in the lambda object.
  auto routine = [](int* s) -> Task {
    *s = 1;
    co_await NextFrame();
    *s = 2;
  };
  owner->StartTask(routine(&stage));
  EXPECT_EQ(stage, 1);
  Step();
  EXPECT_EQ(stage, 2);
}

TEST_F(TaskTest, WaitForSecondsResumesInTheFirstFrameAtLeastThatLateTable) {
  struct Case {
    double seconds;
    float dt;
    int frame;
  };
  // The wait ends in the first frame whose elapsed time reaches it: 0.25 s in steps of 0.1 s is
  // not over at 0.2 but is at 0.3, so frame 3. A wait of 0 still takes one frame.
  for (const Case& c :
       {Case{1.0, 1.0f / 60, 60}, Case{0.5, 0.1f, 5}, Case{0.0, 0.1f, 1}, Case{0.25, 0.1f, 3}}) {
    // The expected frames are absolute, so each case starts from a reset engine and needs a new
    // owner.
    Engine::Reset();
    GameObject* g = GameObject::Create("O");
    auto* r = g->AddComponent<Recorder>();
    int frame = -1;
    r->StartTask(WaitThenMark(c.seconds, &frame));
    // The limit of 200 steps turns a task that does not resume into a failed check, not an endless
    // loop.
    for (int i = 0; i < 200 && frame < 0; ++i) Step(1, c.dt);
    EXPECT_EQ(frame, c.frame) << c.seconds << " s at dt " << c.dt;
  }
}

TEST_F(TaskTest, ScaledWaitsStopWhilePausedRealtimeWaitsDoNot) {
  int scaled = -1, real = -1;
  owner->StartTask(WaitThenMark(0.5, &scaled));
  auto realtime = [](int* out) -> Task {
    co_await WaitForSecondsRealtime(0.5);
    *out = Time::frameCount;
  };
  owner->StartTask(realtime(&real));
  Time::timeScale = 0;
  // 60 frames pass with scaled time standing still. The realtime wait still ends in frame 5, as 5
  // * 0.1 s = 0.5 s.
  Step(60, 0.1f);
  EXPECT_EQ(scaled, -1);
  EXPECT_EQ(real, 5);
  Time::timeScale = 1;
  // The scaled wait has its full 0.5 s to go, so it ends 5 frames after the 60 paused ones, in
  // frame 65.
  Step(5, 0.1f);
  EXPECT_EQ(scaled, 65);
}

TEST_F(TaskTest, WaitUntilAndAwaitingAnotherTask) {
  bool flag = false;
  std::vector<std::string> order;
  auto child = [](std::vector<std::string>* o) -> Task {
    o->push_back("child.start");
    co_await NextFrame();
    co_await NextFrame();
    o->push_back("child.end");
  };
  // The reference to child lives in the lambda object, so both lambdas must stay in scope while
  // the task runs.
  auto parent = [&child](std::vector<std::string>* o, bool* f) -> Task {
    co_await WaitUntil([f] { return *f; });
    o->push_back("parent.flag");
    co_await child(o);  // starts it and waits for it
    o->push_back("parent.after " + std::to_string(Time::frameCount));
  };
  owner->StartTask(parent(&order, &flag));
  Step(3);
  EXPECT_TRUE(order.empty());
  flag = true;
  Step();  // frame 4
  EXPECT_EQ(order, (std::vector<std::string>{"parent.flag", "child.start"}));
  Step(2);  // frame 6: the child ends and the parent goes on in the same frame
  EXPECT_EQ(order.back(), "parent.after 6");
}

TEST_F(TaskTest, DeactivatingTheOwnerStopsAndFreesTheTask) {
  FrameProbe::alive = 0;
  bool finished = false;
  auto routine = [](bool* done) -> Task {
    FrameProbe probe;
    co_await WaitForSeconds(10);
    *done = true;
  };
  TaskHandle h = owner->StartTask(routine(&finished));
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(FrameProbe::alive, 1);
  go->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(FrameProbe::alive, 0);
  // Activating the owner again does not revive a task that was stopped.
  go->SetActive(true);
  Step(700);
  EXPECT_FALSE(finished);
}

// Unlike deactivating the object, disabling the component leaves its tasks running.
TEST_F(TaskTest, DisablingTheBehaviourDoesNotStopItsTasks) {
  int frame = -1;
  owner->StartTask(WaitThenMark(0.1, &frame));
  owner->SetEnabled(false);
  Step(10);
  EXPECT_GE(frame, 0);
}

TEST_F(TaskTest, DestroyingTheOwnerEndsTheTaskAndStopAllEndsEverything) {
  FrameProbe::alive = 0;
  auto routine = []() -> Task {
    FrameProbe probe;
    // This loop has no end of its own, so the probe count can only fall when the frame is
    // destroyed from outside.
    for (;;) co_await NextFrame();
  };
  owner->StartTask(routine());
  owner->StartTask(routine());
  EXPECT_EQ(FrameProbe::alive, 2);
  owner->StopAllTasks();
  EXPECT_EQ(FrameProbe::alive, 0);
  owner->StartTask(routine());
  // StopAllTasks frees the frames at once; for Destroy the test runs a Step before it checks.
  Object::Destroy(go);
  Step();
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_EQ(Scheduler::RunningCount(), 0);
}

TEST_F(TaskTest, ATaskThatThrowsIsLoggedAndEnds) {
  auto routine = []() -> Task {
    co_await NextFrame();
    throw InvalidOperationError("bad step");
  };
  TaskHandle h = owner->StartTask(routine());
  // The exception must not leave Step. It ends the task and is logged with the name of the owner's
  // object in front.
  Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("Owner: bad step", LogLevel::Error));
}

TEST_F(TaskTest, StartedByMethodNameWithAnArgument) {
  TaskHandle h = owner->StartTask("Slow", MessageArg(2));
  EXPECT_TRUE(h.IsRunning());
  Step(2);
  EXPECT_FALSE(h.IsRunning());
  // The order shows when tasks run. "Slow.begin" precedes Start because StartTask runs it before
  // the first Step. "Slow.end" falls between Update and LateUpdate of the second frame, where the
  // resumed task goes on.
  EXPECT_EQ(Recording::lines(),
            (std::vector<std::string>{"Owner.Awake", "Owner.OnEnable", "Owner.Slow.begin",
                                      "Owner.Start", "Owner.Update", "Owner.LateUpdate",
                                      "Owner.Update", "Owner.Slow.end", "Owner.LateUpdate"}));
  owner->StartTask("NoSuchTask");
  EXPECT_TRUE(log.Contains("NoSuchTask", LogLevel::Error));
}

TEST_F(TaskTest, AStoppedTaskStoppingItselfFinishesAtItsNextWait) {
  FrameProbe::alive = 0;
  int after = 0;
  auto routine = [](GameObject* g, int* a) -> Task {
    FrameProbe probe;
    // A coroutine frame cannot be destroyed while its code is running, so freeing it has to wait
    // until the task suspends.
    g->SetActive(false);  // stops this very task; it runs on to its next wait
    *a = 1;
    co_await NextFrame();
    *a = 2;
  };
  owner->StartTask(routine(go, &after));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(FrameProbe::alive, 0);
  go->SetActive(true);
  Step(3);
  EXPECT_EQ(after, 1);
}

TEST_F(TaskTest, DroppedTaskFreesItsFrame) {
  FrameProbe::alive = 0;
  {
    auto routine = []() -> Task {
      FrameProbe probe;
      co_return;
    };
    Task t = routine();  // never started: initial suspend, probe not built yet
  }
  EXPECT_EQ(FrameProbe::alive, 0);
}

Task WaitForever() {
  for (;;) co_await NextFrame();
}
// The tag is taken by value so that the frame owns its text; a reference to the temporary built
// from "w1" would dangle after the first wait.
Task AwaitAndLog(TaskHandle target, std::string tag, std::vector<std::string>* log) {
  co_await target;
  log->push_back(tag + " " + std::to_string(Time::frameCount));
}

TEST_F(TaskTest, AnEndingTaskWakesExactlyItsOwnWaitersInStartOrder) {
  std::vector<std::string> log;
  TaskHandle a = owner->StartTask(WaitForever());
  TaskHandle b = owner->StartTask(WaitForever());
  owner->StartTask(AwaitAndLog(a, "w1", &log));
  owner->StartTask(AwaitAndLog(b, "other", &log));
  TaskHandle gone = owner->StartTask(AwaitAndLog(a, "stopped", &log));
  owner->StartTask(AwaitAndLog(a, "w2", &log));
  Step(2);
  // This task waits on the same target as w1 and w2, so its tag would appear between theirs if
  // stopping did not remove it from the waiters.
  gone.Stop();  // a stopped waiter is not woken
  EXPECT_TRUE(log.empty());
  a.Stop();  // outside any frame: its waiters go on at once
  EXPECT_EQ(log, (std::vector<std::string>{"w1 2", "w2 2"}));
  // Moves on to frame 3, which is why the waiter of b reports 3 while those of a reported 2.
  Step();
  EXPECT_EQ(log.size(), 2u);  // b's waiter still waits
  b.Stop();
  EXPECT_EQ(log.back(), "other 3");
}

TEST_F(TaskTest, EndingsChainThroughWaitersInOneFrame) {
  // c waits for b, b for a: a's end lets both go on in the frame it ends.
  std::vector<std::string> log;
  auto ends = [](std::vector<std::string>* l) -> Task {
    co_await NextFrame();
    l->push_back("a " + std::to_string(Time::frameCount));
  };
  TaskHandle a = owner->StartTask(ends(&log));
  TaskHandle b = owner->StartTask(AwaitAndLog(a, "b", &log));
  owner->StartTask(AwaitAndLog(b, "c", &log));
  // All three lines must carry frame 1: a waiter that was only resumed in the following frame
  // would report 2 or 3.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "c 1"}));
  EXPECT_EQ(Scheduler::RunningCount(), 0);
}

TEST_F(TaskTest, DestroyingOwnersStopsTheirTasksAndNoOthers) {
  FrameProbe::alive = 0;
  auto routine = []() -> Task {
    FrameProbe probe;
    for (;;) co_await NextFrame();
  };
  std::vector<GameObject*> owners;
  for (int i = 0; i < 50; ++i) {
    GameObject* o = GameObject::Create("o" + std::to_string(i));
    auto* r = o->AddComponent<Recorder>();
    // Three tasks on each of 50 owners give the 150 live frames checked below.
    for (int k = 0; k < 3; ++k) r->StartTask(routine());
    owners.push_back(o);
  }
  int survivorEnds = 0;
  auto counted = [](int* n) -> Task {
    co_await NextFrame();
    ++*n;
  };
  // Belongs to the fixture's owner, which is not destroyed, and so must still finish in the Step
  // that removes the others.
  owner->StartTask(counted(&survivorEnds));
  EXPECT_EQ(FrameProbe::alive, 150);
  // Destroys every second owner, 25 of them, which leaves 25 * 3 = 75 frames.
  for (size_t i = 0; i < owners.size(); i += 2) Object::Destroy(owners[i]);
  Step();
  EXPECT_EQ(FrameProbe::alive, 75);
  EXPECT_EQ(survivorEnds, 1);
  for (size_t i = 1; i < owners.size(); i += 2) owners[i]->GetComponent<Recorder>()->StopAllTasks();
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_EQ(Scheduler::RunningCount(), 0);
}

TEST_F(TaskTest, StopByNameStopsOnlyThatOwnersTasksOfThatName) {
  GameObject* other = GameObject::Create("Other");
  auto* second = other->AddComponent<Recorder>();
  // Started through the Scheduler directly so that the test can choose the names; "spin" is used
  // under two owners to show that both owner and name must match.
  TaskHandle mine = Scheduler::Start(owner, WaitForever(), "spin");
  TaskHandle kept = Scheduler::Start(owner, WaitForever(), "keep");
  TaskHandle theirs = Scheduler::Start(second, WaitForever(), "spin");
  owner->StopTask("spin");
  EXPECT_FALSE(mine.IsRunning());
  EXPECT_TRUE(kept.IsRunning());
  EXPECT_TRUE(theirs.IsRunning());
}

TEST_F(TaskTest, ManyShortTasksOfOneOwnerStillAllStop) {
  // Ended tasks are dropped from the owner's list as it grows; running ones must stay in it.
  auto quick = []() -> Task { co_return; };
  std::vector<TaskHandle> running;
  for (int i = 0; i < 200; ++i) {
    // This task has no wait, so it is already over when StartTask returns.
    owner->StartTask(quick());
    // One in ten rounds adds a task that keeps running, 20 in all, scattered among the 200
    // finished ones.
    if (i % 10 == 0) running.push_back(owner->StartTask(WaitForever()));
  }
  EXPECT_EQ(Scheduler::RunningCount(), static_cast<int>(running.size()));
  owner->StopAllTasks();
  for (const TaskHandle& h : running) EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(Scheduler::RunningCount(), 0);
}

}  // namespace
