#pragma once

#include "platform/platform.h"

namespace platform {

// Milliseconds since the system booted (suspend included), cut to 32 bits.
class SystemClock : public Clock {
 public:
  int32_t TickCount() override;
  void Nap(int32_t milliseconds) override;
};

}  // namespace platform
