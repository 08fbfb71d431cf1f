/*
 * Simulates a millisecond clock in memory, so naps take no real time.
 */
#include "platform/doubles/scripted_clock.h"

namespace platform {

int32_t ScriptedClock::TickCount() {
  if (read_limit_ >= 0 && reads_ >= read_limit_) throw ClockExhausted{reads_};
  ++reads_;
  // The tick is taken before the step: from 1000 with a step of 5, reads give 1000, 1005, 1010.
  const int32_t now = now_;
  Advance(step_per_read_);
  return now;
}

void ScriptedClock::Nap(int32_t milliseconds) {
  naps_.push_back(milliseconds);
  Advance((milliseconds > 0 ? milliseconds : 1) + nap_overrun_);
}

void ScriptedClock::Advance(int32_t milliseconds) {
  // The count wraps like the real one.
  now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(milliseconds));
}

}  // namespace platform
