#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace base {

// One thread of its owner's that runs the jobs handed to it, one after the other in the order
// given, so that the owner's thread never waits for them (for a disk, a lock, another process).
// When no thread can be started (none to spare, or a build without threads) each job runs at
// once on the thread that hands it over instead: slower, never lost. The destruction runs the
// jobs still waiting, then ends the thread; an owner whose jobs use its other members declares
// the worker last, or waits for it first.
class WorkerThread {
 public:
  WorkerThread() {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread: Post runs each job itself.
    }
  }
  ~WorkerThread() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Hands `job` over; returns at once when there is a thread.
  void Post(std::function<void()> job) {
    if (!thread_.joinable()) {
      job();
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
  }

  // Waits until every job handed over has run.
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return Idle(); });
  }

  // Waits as Wait does, but at most `limit`; returns whether every job has run.
  bool WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return Idle(); });
  }

  // Starts `job` on a thread of its own that nobody waits for and that may outlive the caller
  // (waiting for a child process that runs on). Returns false, the job not run, when no thread
  // can be started.
  static bool Detached(std::function<void()> job) {
    try {
      std::thread(std::move(job)).detach();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

 private:
  bool Idle() const { return jobs_.empty() && !busy_; }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
      if (jobs_.empty()) return;  // stopping, with every job run
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything above exists
};

}  // namespace base
