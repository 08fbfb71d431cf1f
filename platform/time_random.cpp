#include "platform/time_random.h"

#include <chrono>

namespace platform {

float TimeRandom::Rnd() {
  // 24 random bits fill a float's mantissa exactly, so the result never rounds up to 1.
  const uint32_t bits = static_cast<uint32_t>(engine_()) >> 8;
  return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

void TimeRandom::Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  std::seed_seq seq{static_cast<uint32_t>(micros), static_cast<uint32_t>(micros >> 32)};
  engine_.seed(seq);
}

}  // namespace platform
