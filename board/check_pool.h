#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace board {

// A bounded queue of checks: at most `running` checks run at once and at most `waiting` more wait
// for their turn. A check that finds the queue full is turned away at once, never queued.
class CheckPool {
 public:
  CheckPool(int running, int waiting) : running_(running), capacity_(running + waiting) {}

  // Runs `work` in the calling thread when its turn comes; false (not run) when the queue is full.
  bool Run(const std::function<void()>& work);

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  int running_;
  int capacity_;
  int active_ = 0;    // running now
  int admitted_ = 0;  // running or waiting
};

}  // namespace board
