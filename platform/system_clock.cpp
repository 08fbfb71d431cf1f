#include "platform/system_clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace platform {

int32_t SystemClock::TickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keep the low 32 bits and read them as signed, as the count wraps.
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void SystemClock::Nap(int32_t milliseconds) {
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
