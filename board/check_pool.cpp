/*
 * Two counters under one mutex decide who is refused, who waits and who runs.
 */
#include "board/check_pool.h"

namespace board {

bool CheckPool::Run(const std::function<void()>& work) {
  {
    std::unique_lock lock(mutex_);
    if (admitted_ >= capacity_) return false;
    ++admitted_;
    turn_.wait(lock, [&] { return active_ < running_; });
    ++active_;
  }
  // A destructor gives the place back even when the work throws.
  struct Leave {
    CheckPool& pool;
    ~Leave() {
      {
        std::lock_guard lock(pool.mutex_);
        --pool.active_;
        --pool.admitted_;
      }
      pool.turn_.notify_one();
    }
  } leave{*this};
  work();
  return true;
}

}  // namespace board
