#pragma once

#include <cstdint>
#include <deque>

#include "platform/platform.h"

namespace platform {

// Gives queued numbers first, then a fixed, evenly spread sequence in [0, 1) (the golden-ratio
// sequence), so runs are reproducible. Counts the reseeds.
class ScriptedRandom : public Random {
 public:
  float Rnd() override;
  void Randomize() override { ++reseeds_; }

  void Queue(float value) { queue_.push_back(value); }
  int Reseeds() const { return reseeds_; }
  int64_t Draws() const { return draws_; }

 private:
  std::deque<float> queue_;
  double next_ = 0.5;
  int reseeds_ = 0;
  int64_t draws_ = 0;
};

}  // namespace platform
