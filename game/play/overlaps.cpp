/*
 * Tests contact between a frame and a whole-number probe: ProbeOf floors x and z through
 * ToInteger, and Overlaps compares each with the frame's unrounded position.
 */
#include "game/play/overlaps.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace pondix {

std::int16_t ToInteger(double value) {
  const double whole = std::floor(value);
  // The test is negated because NaN fails both comparisons and so reaches the throw as well.
  if (!(whole >= std::numeric_limits<std::int16_t>::min() &&
        whole <= std::numeric_limits<std::int16_t>::max())) {
    throw std::overflow_error("overflow: " + std::to_string(value) +
                              " does not fit a 16-bit integer");
  }
  return static_cast<std::int16_t>(whole);
}

Probe ProbeOf(const rm::Vector& position) {
  return {ToInteger(position.x), ToInteger(position.z)};
}

namespace {

// Strictly inside on both sides, each side computed in double precision.
bool Within(float probe, float position, double tolerance) {
  const double b = probe;
  const double p = position;
  // With tolerance 0.4, probe 4 (from x 4.5) meets positions between 3.2 and 4.8, ends excluded.
  return (b + tolerance) > (p - tolerance) && (b - tolerance) < (p + tolerance);
}

}  // namespace

bool Overlaps(const rm::Frame& frame, Probe probe, double toleranceX, double toleranceZ) {
  const rm::Vector position = frame.GetPosition(nullptr);
  const bool x = Within(static_cast<float>(probe.x), position.x, toleranceX);
  const bool z = Within(static_cast<float>(probe.z), position.z, toleranceZ);
  return x && z;
}

}  // namespace pondix
