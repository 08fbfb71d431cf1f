#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Thrown by ScriptedClock once its read limit is used up. Not a std::exception, so it passes the
// guards of the game's loops and ends a test's run of them.
struct ClockExhausted {
  int64_t reads;
};

// A clock under the test's control: time moves only when the game naps or reads it (by
// `step_per_read`, standing for the work between two reads).
class ScriptedClock : public Clock {
 public:
  explicit ScriptedClock(int32_t start = 1000) : now_(start) {}

  int32_t TickCount() override;

  // Advances the time by `milliseconds`; a nap of 0 or less lets 1 ms pass.
  void Nap(int32_t milliseconds) override;

  void Set(int32_t now) { now_ = now; }
  void Advance(int32_t milliseconds);
  int32_t Now() const { return now_; }

  // Milliseconds every nap lasts beyond what it asked for, as on a busy machine (0 by default).
  void SetNapOverrun(int32_t milliseconds) { nap_overrun_ = milliseconds; }

  // Milliseconds that pass with every read (0 by default).
  void SetStepPerRead(int32_t milliseconds) { step_per_read_ = milliseconds; }

  // After this many more reads, the next read throws ClockExhausted.
  void LimitReads(int64_t reads) { read_limit_ = reads_ + reads; }

  int64_t Reads() const { return reads_; }
  const std::vector<int32_t>& Naps() const { return naps_; }

 private:
  int32_t now_;
  int32_t step_per_read_ = 0;
  int32_t nap_overrun_ = 0;
  int64_t reads_ = 0;
  int64_t read_limit_ = -1;
  std::vector<int32_t> naps_;
};

}  // namespace platform
