#include "base/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Jobs run off the caller's thread, one at a time in the order handed over; handing one over
// never waits for those before it.
TEST(WorkerThread, RunsJobsInOrderOffTheCallersThread) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<int> order;
  std::mutex order_mutex;
  std::atomic<bool> on_caller{false};
  const std::thread::id caller = std::this_thread::get_id();
  base::WorkerThread worker;
  worker.Post([&, released] {
    released.wait();  // a slow job: a disk, a lock
    if (std::this_thread::get_id() == caller) on_caller = true;
    const std::lock_guard lock(order_mutex);
    order.push_back(1);
  });
  const auto start = std::chrono::steady_clock::now();
  for (int i = 2; i <= 4; ++i) {
    worker.Post([&, i] {
      const std::lock_guard lock(order_mutex);
      order.push_back(i);
    });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(worker.WaitFor(50ms)) << "waited through a job that cannot end yet";
  release.set_value();
  worker.Wait();
  EXPECT_FALSE(on_caller);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(worker.WaitFor(0ms));
}

// Going away, the worker first runs every job still waiting: nothing handed over is lost.
TEST(WorkerThread, RunsWhatIsWaitingBeforeItGoes) {
  std::atomic<int> ran{0};
  {
    base::WorkerThread worker;
    for (int i = 0; i < 5; ++i) {
      worker.Post([&ran] {
        std::this_thread::sleep_for(5ms);
        ++ran;
      });
    }
  }
  EXPECT_EQ(ran, 5);
}

// A detached job runs on a thread of its own, which nobody waits for.
TEST(WorkerThread, DetachedJobsRunOnAThreadOfTheirOwn) {
  std::promise<std::thread::id> ran_on;
  auto result = ran_on.get_future();
  ASSERT_TRUE(base::WorkerThread::Detached(
      [ran_on = std::make_shared<std::promise<std::thread::id>>(std::move(ran_on))] {
        std::this_thread::sleep_for(20ms);
        ran_on->set_value(std::this_thread::get_id());
      }));
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_NE(result.get(), std::this_thread::get_id());
}

}  // namespace
