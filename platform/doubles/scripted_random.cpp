#include "platform/doubles/scripted_random.h"

#include <cmath>

namespace platform {

float ScriptedRandom::Rnd() {
  ++draws_;
  if (!queue_.empty()) {
    const float value = queue_.front();
    queue_.pop_front();
    return value;
  }
  const float value = static_cast<float>(next_);
  next_ = std::fmod(next_ + 0.6180339887498949, 1.0);
  // Rounding to float must not reach 1.
  return value < 1.0f ? value : 0.0f;
}

}  // namespace platform
