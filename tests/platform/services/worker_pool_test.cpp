#include "platform/services/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A job that holds a pool's thread until released, started before the constructor returns.
struct HeldThread {
  explicit HeldThread(WorkerPool& pool) {
    std::shared_future<void> gate = release.get_future().share();
    job = pool.Submit([gate, this] {
      started.set_value();
      gate.wait();
    });
    started.get_future().wait();
  }
  void Release() { release.set_value(); }

  std::promise<void> release;
  std::promise<void> started;  // a member: the job may still be inside set_value as we go on
  WorkerPool::Handle job;
};

TEST(WorkerPoolTest, EveryJobRunsOnceWhetherAThreadOrTheWaiterTakesIt) {
  WorkerPool pool(3);
  constexpr int kJobs = 300;
  std::vector<std::atomic<int>> runs(kJobs);
  std::vector<WorkerPool::Handle> jobs;
  for (int i = 0; i < kJobs; ++i) jobs.push_back(pool.Submit([&runs, i] { ++runs[i]; }));
  // From the back: the waiter runs the jobs the threads have not reached yet.
  for (int i = kJobs - 1; i >= 0; --i) {
    WorkerPool::Wait(jobs[i]);
    EXPECT_TRUE(WorkerPool::Done(jobs[i]));
    EXPECT_EQ(runs[i].load(), 1) << "job " << i << " seen right after its wait";
  }
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i;
}

TEST(WorkerPoolTest, AJobNoThreadHasStartedRunsOnTheWaitingThread) {
  // The only thread is held up: waiting for the second job must not queue behind the first.
  WorkerPool pool(1);
  HeldThread held(pool);
  const WorkerPool::Handle& blocker = held.job;
  std::thread::id ranOn;
  auto job = pool.Submit([&ranOn] { ranOn = std::this_thread::get_id(); });
  WorkerPool::Wait(job);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(WorkerPool::Done(blocker));
  held.Release();
  WorkerPool::Wait(blocker);
  EXPECT_TRUE(WorkerPool::Done(blocker));
}

TEST(WorkerPoolTest, WithoutThreadsOrAfterThePoolIsGoneJobsRunWhenWaitedFor) {
  int ran = 0;
  WorkerPool::Handle late;
  {
    WorkerPool none(0);
    EXPECT_EQ(none.threads(), 0);
    auto job = none.Submit([&ran] { ++ran; });
    EXPECT_FALSE(WorkerPool::Done(job));
    EXPECT_EQ(ran, 0);
    WorkerPool::Wait(job);
    EXPECT_EQ(ran, 1);
    late = none.Submit([&ran] { ran += 10; });
  }
  WorkerPool::Wait(late);
  EXPECT_EQ(ran, 11);

  // A job that throws still ends, and the pool goes on with the next.
  WorkerPool pool(2);
  auto bad = pool.Submit([] { throw std::runtime_error("no"); });
  auto good = pool.Submit([&ran] { ++ran; });
  WorkerPool::Wait(bad);
  WorkerPool::Wait(good);
  EXPECT_TRUE(WorkerPool::Done(bad));
  EXPECT_EQ(ran, 12);
  WorkerPool::Wait(nullptr);  // nothing to wait for
  EXPECT_TRUE(WorkerPool::Done(nullptr));
}

TEST(WorkerPoolTest, DeferredJobsWaitToBeQueuedAndTheCostliestQueuedJobGoesFirst) {
  WorkerPool pool(1);
  HeldThread held(pool);
  const WorkerPool::Handle& blocker = held.job;
  // The only thread is busy: these queue up in the order they are to run.
  std::vector<int> order;
  std::mutex m;
  auto record = [&](int id) {
    return [&, id] {
      std::lock_guard<std::mutex> lock(m);
      order.push_back(id);
    };
  };
  auto deferred = WorkerPool::Deferred(record(0));
  auto small = pool.Submit(record(1), 10);
  auto large = pool.Submit(record(2), 1000);
  auto same = pool.Submit(record(3), 10);
  pool.Queue(deferred, 500);
  pool.Queue(deferred, 500);   // once only
  std::promise<void> drained;  // the cheapest job, last: the thread has run the rest
  pool.Submit([&drained] { drained.set_value(); }, -1);
  held.Release();
  drained.get_future().wait();  // not Wait, which would run a job here
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3}));
  for (const auto& j : {blocker, small, large, same, deferred}) EXPECT_TRUE(WorkerPool::Done(j));

  // Never queued, a deferred job runs when waited for; queued once done, it does not run again.
  int runs = 0;
  auto later = WorkerPool::Deferred([&runs] { ++runs; });
  EXPECT_FALSE(WorkerPool::Done(later));
  WorkerPool::Wait(later);
  pool.Queue(later);
  WorkerPool::Wait(pool.Submit([] {}));  // the queue has been worked through
  EXPECT_EQ(runs, 1);
}

}  // namespace
