#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

// Game time that moves only when the game naps (at least 1 ms a nap), so frames take exactly the
// time the frame pacing asks for and the game runs as fast as its rules do. It remembers nothing
// else: long runs and recording checks keep bounded memory.
class NapClock : public Clock {
 public:
  int32_t TickCount() override { return now_; }
  void Nap(int32_t milliseconds) override { now_ += milliseconds > 0 ? milliseconds : 1; }
  int32_t Now() const { return now_; }

 private:
  int32_t now_ = 1000;
};

}  // namespace platform
