#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Records the length of every shake it is asked for.
class RecordedRumble : public Rumble {
 public:
  void Shake(int32_t milliseconds) override { shakes_.push_back(milliseconds); }

  const std::vector<int32_t>& Shakes() const { return shakes_; }

 private:
  std::vector<int32_t> shakes_;
};

}  // namespace platform
