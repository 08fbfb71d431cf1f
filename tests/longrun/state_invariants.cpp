/*
 * Checks the fields in a fixed order and stops at the first failure, so a later broken field stays
 * unreported until the earlier ones hold.
 */
#include "state_invariants.h"

#include <cmath>

namespace longrun {
namespace {

std::string Named(const char* what, double value) {
  return std::string(what) + " = " + std::to_string(value);
}

}  // namespace

std::string BrokenInvariant(const pondix::GameState& s) {
  if (s.GameMode != pondix::kModePlaying && s.GameMode != pondix::kModeMenu) {
    return Named("GameMode", s.GameMode);
  }
  // The remainder works below zero too: -30 gives 0 and passes, -35 gives -5 and fails.
  if (s.Energy % 10 != 0 || s.Energy > 100 || s.Energy < -100) return Named("Energy", s.Energy);
  if (s.Score % 10 != 0 || s.Score < 0 || s.Score > 60) return Named("Score", s.Score);
  if (s.HopFrame < 0 || s.HopFrame > 23) return Named("HopFrame", s.HopFrame);
  if (!(s.RiddenLog >= 0 && s.RiddenLog <= 8) && s.RiddenLog != pondix::kNoLog) {
    return Named("RiddenLog", s.RiddenLog);
  }
  const rm::Vector& f = s.FrogPos;
  // This must precede the range tests, because comparisons with NaN are false and would let it
  // through.
  if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) {
    return "FrogPos is not finite";
  }
  if (f.z < -70.0f || f.z > 21.6f + 1e-4f) return Named("FrogPos.z", f.z);
  if (std::fabs(f.x) > 50.0f) return Named("FrogPos.x", f.x);
  return {};
}

}  // namespace longrun
