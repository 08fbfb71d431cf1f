#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "board/check_pool.h"
#include "board/rate_limiter.h"

namespace {

using namespace std::chrono_literals;

TEST(CheckPool, RunsAtMostItsNumberAtOnceAndTurnsAwayPastItsQueue) {
  board::CheckPool pool(2, 3);  // two running, three waiting
  std::atomic<int> running{0}, most{0}, turned_away{0}, done{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      bool ran = pool.Run([&] {
        int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        while (!release) std::this_thread::sleep_for(1ms);
        --running;
      });
      if (ran)
        ++done;
      else
        ++turned_away;
    });
  }
  // Eight arrive while the first two hold their turn: five are admitted, three turned away.
  for (int i = 0; i < 2000 && turned_away < 3; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(turned_away.load(), 3);
  release = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(done.load(), 5);
  EXPECT_EQ(most.load(), 2);
  // Once the queue has drained, the pool takes work again.
  EXPECT_TRUE(pool.Run([] {}));
}

TEST(RateLimiter, CountsPerAddressAndWindow) {
  board::RateLimiter limiter(3, 60s);
  auto t0 = board::RateLimiter::Clock::time_point{} + 1000s;
  struct Step {
    const char* address;
    std::chrono::seconds at;
    std::int64_t wait;  // 0: allowed; else Retry-After
  } steps[] = {
      {"192.0.2.1", 0s, 0},   {"192.0.2.1", 1s, 0},  {"192.0.2.1", 2s, 0},
      {"192.0.2.1", 10s, 50},  // fourth in its window: wait until the window that began at 0 ends
      {"192.0.2.2", 10s, 0},   // another address has its own count
      {"192.0.2.1", 59s, 1},  {"192.0.2.1", 60s, 0},  // a new window
  };
  for (const Step& s : steps)
    EXPECT_EQ(limiter.Take(s.address, t0 + s.at), s.wait) << s.address << " at " << s.at.count();
}

TEST(RateLimiter, ForgetsAddressesWhenTheirWindowEnds) {
  board::RateLimiter limiter(3, 60s);
  auto t0 = board::RateLimiter::Clock::time_point{} + 1000s;
  limiter.Take("192.0.2.1", t0);
  limiter.Take("2001:db8::1", t0 + 30s);
  EXPECT_EQ(limiter.Remembered(t0 + 59s), 2u);
  EXPECT_EQ(limiter.Remembered(t0 + 60s), 1u);
  EXPECT_EQ(limiter.Remembered(t0 + 90s), 0u);
}

}  // namespace
