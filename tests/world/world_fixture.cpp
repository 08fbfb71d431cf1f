/*
 * Helpers for comparing scene vectors in tests, where a failed comparison prints both points in
 * full.
 */
#include "tests/world/world_fixture.h"

#include <cmath>
#include <sstream>

namespace pondix_test {

std::string ToString(const rm::Vector& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

::testing::AssertionResult Near(const rm::Vector& actual, const rm::Vector& expected,
                                double tolerance) {
  // Each axis is checked alone with an inclusive bound; a NaN component compares false and so
  // fails.
  if (std::abs(actual.x - expected.x) <= tolerance &&
      std::abs(actual.y - expected.y) <= tolerance &&
      std::abs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << ToString(actual) << " is not within " << tolerance << " of " << ToString(expected);
}

rm::Vector Normalized(const rm::Vector& v) {
  // The squares are summed in double; a zero vector gives length 0 and NaN components, so pass a
  // nonzero one.
  const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  return {static_cast<float>(v.x / length), static_cast<float>(v.y / length),
          static_cast<float>(v.z / length)};
}

rm::Vector Minus(const rm::Vector& a, const rm::Vector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace pondix_test
