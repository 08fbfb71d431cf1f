/*
 * Admits a set number of submissions per address in a window opened by its first one, under a
 * mutex that Take and Remembered hold while they call Forget.
 */
#include "board/rate_limiter.h"

namespace board {

void RateLimiter::Forget(Clock::time_point now) {
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (now - it->second.start >= window_)
      it = windows_.erase(it);
    else
      ++it;
  }
  last_sweep_ = now;
}

std::int64_t RateLimiter::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Swept every second: an address is forgotten at most a second after its window ends.
  if (now - last_sweep_ >= std::chrono::seconds(1)) Forget(now);
  auto [it, fresh] = windows_.try_emplace(address, Window{now, 0});
  Window& w = it->second;
  // Between sweeps an ended window may still be in the map, so it is restarted here.
  if (!fresh && now - w.start >= window_) w = Window{now, 0};
  if (w.count >= per_window_) {
    // Rounded up: 200 ms left gives 1, as 0 would mean the submission is admitted.
    auto left = std::chrono::ceil<std::chrono::seconds>(w.start + window_ - now);
    return left.count() > 0 ? left.count() : 1;
  }
  ++w.count;
  return 0;
}

std::size_t RateLimiter::Remembered(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Forget(now);
  return windows_.size();
}

}  // namespace board
