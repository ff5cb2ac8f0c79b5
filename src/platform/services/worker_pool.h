#pragma once
// WorkerPool: a few threads for self-contained work the main thread hands off and collects later
// (decoding art while a scene is built). A job touches only what it owns; the engine's objects
// stay on the main thread. A job nobody has started yet runs on the thread that waits for it,
// so waiting never idles behind a busy pool, and a pool without threads still finishes its work.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class WorkerPool {
 public:
  class Job;
  using Handle = std::shared_ptr<Job>;

  /// The process's pool: one thread per spare core, at most four, started on first use.
  static WorkerPool& Shared();

  /// `threads` below 1: none, every job runs when it is waited for.
  explicit WorkerPool(int threads);
  /// Waits for the jobs being run; jobs not started are dropped (a later Wait runs them).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Queues `work`; threads take the queued job of the highest `cost` first (the longest job
  /// started first ends soonest with the rest), equal costs in order. Exceptions the work
  /// throws are swallowed: a job reports through what it owns.
  Handle Submit(std::function<void()> work, double cost = 0);
  /// A job no thread takes until it is queued: it runs when waited for, or on the pool after
  /// Queue. Work that may never be needed waits here for a reason to start.
  static Handle Deferred(std::function<void()> work);
  /// Queues a job from Deferred (nothing for one queued, running or done already).
  void Queue(const Handle& job, double cost = 0);
  /// Returns once the job has run; runs it here when no thread has started it.
  static void Wait(const Handle& job);
  static bool Done(const Handle& job);

  int threads() const { return threadCount_; }

 private:
  void Start();
  void Loop();

  int threadCount_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<double, Handle>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};
