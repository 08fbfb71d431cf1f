#pragma once

#include <cstdint>

#include "game/scene/rm/frame.h"
#include "game/scene/rm/vector.h"

namespace pondix {

// The greatest whole number not above `value` (2.9 gives 2, -0.1 gives -1) as a 16-bit integer.
// Throws std::overflow_error when it does not fit (NaN included).
std::int16_t ToInteger(double value);

// The probe of a position: its x and z taken down to whole numbers.
struct Probe {
  std::int16_t x;
  std::int16_t z;
};
Probe ProbeOf(const rm::Vector& position);

// The one contact test of the game: true when the whole-number probe lies strictly within twice
// the tolerances of the frame's position in its parent, in x and in z; y is never tested.
bool Overlaps(const rm::Frame& frame, Probe probe, double toleranceX, double toleranceZ);

}  // namespace pondix
