#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

// Counts submissions per address in fixed windows. An address is remembered only until its window
// ends: nothing about it outlives the window.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(int per_window, std::chrono::seconds window)
      : per_window_(per_window), window_(window) {}

  // Counts one submission from `address` at `now`. Returns 0 when it may go on, or the seconds to
  // wait (for Retry-After) when the address has used up its window.
  std::int64_t Take(const std::string& address, Clock::time_point now = Clock::now());

  // Addresses remembered now (for tests of forgetting).
  std::size_t Remembered(Clock::time_point now = Clock::now());

 private:
  struct Window {
    Clock::time_point start;
    int count = 0;
  };
  void Forget(Clock::time_point now);

  int per_window_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  Clock::time_point last_sweep_{};
};

}  // namespace board
