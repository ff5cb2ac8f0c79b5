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

  /// Queues `work`. Exceptions it throws are swallowed: a job reports through what it owns.
  Handle Submit(std::function<void()> work);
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
  std::deque<Handle> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};
