#pragma once

#include <cstdint>
#include <random>

#include "platform/platform.h"

namespace platform {

// A Mersenne Twister giving floats uniform in [0, 1), seeded from the time of day.
class TimeRandom : public Random {
 public:
  float Rnd() override;
  void Randomize() override;

  // Seeds with a fixed value, for reproducible runs.
  void Seed(uint32_t seed) { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

}  // namespace platform
