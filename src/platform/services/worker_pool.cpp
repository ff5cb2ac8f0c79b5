#include "platform/services/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

class WorkerPool::Job {
 public:
  explicit Job(std::function<void()> w) : work(std::move(w)) {}

  // Whoever moves the job from queued to running runs it: a worker or a waiter, never both.
  bool Claim() {
    int expected = kQueued;
    return state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
  }
  void Run() {
    try {
      work();
    } catch (...) {
    }
    work = nullptr;  // what the work held goes now, not when the last handle does
    {
      std::lock_guard<std::mutex> lock(mutex);
      state.store(kDone, std::memory_order_release);
    }
    done.notify_all();
  }

  static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
  std::function<void()> work;
  std::atomic<int> state{kQueued};  // kQueued: not started, whether in a queue or not
  bool queued = false;              // in the pool's queue once (under the pool's mutex)
  std::mutex mutex;
  std::condition_variable done;
};

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 4));
  return pool;
}

WorkerPool::WorkerPool(int threads) : threadCount_(std::max(0, threads)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Start() {
  // Called with mutex_ held.
  if (!threads_.empty() || threadCount_ == 0) return;
#ifdef __GLIBC__
  // Jobs allocate large buffers they soon free (a decoder's output). In heaps of their own, one
  // per thread, each would keep megabytes of freed space resident; in the one shared heap they
  // are handed back as on the main thread. Set before the first thread allocates.
  static const bool oneHeap = mallopt(M_ARENA_MAX, 1) == 1;
  (void)oneHeap;
#endif
  // A build without threads (the web page's) starts none: its jobs run on the threads that
  // wait for them, as in a pool of none.
  try {
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Loop(); });
  } catch (const std::system_error&) {
    threadCount_ = static_cast<int>(threads_.size());
  }
}

WorkerPool::Handle WorkerPool::Deferred(std::function<void()> work) {
  return std::make_shared<Job>(std::move(work));
}

WorkerPool::Handle WorkerPool::Submit(std::function<void()> work, double cost) {
  Handle job = Deferred(std::move(work));
  Queue(job, cost);
  return job;
}

void WorkerPool::Queue(const Handle& job, double cost) {
  if (!job || threadCount_ == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (job->queued || job->state.load(std::memory_order_acquire) != Job::kQueued) return;
    job->queued = true;
    Start();
    // Behind every job that costs as much or more: a few jobs at a time, so a walk is enough.
    auto at = queue_.end();
    while (at != queue_.begin() && std::prev(at)->first < cost) --at;
    queue_.insert(at, {cost, job});
  }
  wake_.notify_one();
}

void WorkerPool::Loop() {
  for (;;) {
    Handle job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front().second);
      queue_.pop_front();
    }
    if (job->Claim()) job->Run();
  }
}

void WorkerPool::Wait(const Handle& job) {
  if (!job) return;
  if (job->Claim()) {
    job->Run();
    return;
  }
  std::unique_lock<std::mutex> lock(job->mutex);
  job->done.wait(lock, [&job] { return job->state.load(std::memory_order_acquire) == Job::kDone; });
}

bool WorkerPool::Done(const Handle& job) {
  return !job || job->state.load(std::memory_order_acquire) == Job::kDone;
}
