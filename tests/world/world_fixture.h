#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/scene/rm/vector.h"
#include "tests/world/world_harness.h"

namespace pondix_test {

// A test on a world harness over the build's program directory.
class WorldTest : public ::testing::Test, public WorldHarness {
 protected:
  WorldTest() : WorldHarness(PONDIX_BIN_DIR) {}
};

// Checks that two points agree within `tolerance` in every component.
::testing::AssertionResult Near(const rm::Vector& actual, const rm::Vector& expected,
                                double tolerance = 1e-4);

rm::Vector Normalized(const rm::Vector& v);
rm::Vector Minus(const rm::Vector& a, const rm::Vector& b);
std::string ToString(const rm::Vector& v);

}  // namespace pondix_test
