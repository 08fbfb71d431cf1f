/*
 * Checks three small helpers of play: rounding a coordinate down to a 16-bit whole number, testing
 * whether a frame lies near a probe in x and z, and writing a single as text. ProbeOf builds the
 * whole-number probe that Overlaps compares with a frame's position, so the rounding decides what
 * counts as near. The tests are tables of inputs and expected results that include the exact
 * edges, where < and <= or floor and truncation part ways.
 */
#include "game/play/overlaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/play/single_text.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix {
namespace {

struct WholeCase {
  double value;
  std::int16_t expected;
};

// Negative values tell floor from truncation: -2.5 gives -3, where a plain cast would give -2. The
// range applies to the rounded result, so 32767.9 still fits as 32767, while -32768.5 in the next
// test becomes -32769 and throws.
TEST(ToInteger, TakesTheGreatestWholeNumberNotAbove) {
  const WholeCase cases[] = {
      {2.9, 2},         {-0.1, -1},         {-2.5, -3},         {0.0, 0},
      {-0.0, 0},        {21.6, 21},         {-33.4, -34},       {-70.0, -70},
      {32767.9, 32767}, {-32768.0, -32768}, {-32767.5, -32768},
  };
  for (const WholeCase& c : cases) {
    EXPECT_EQ(ToInteger(c.value), c.expected) << c.value;
  }
}

TEST(ToInteger, ThrowsOnOverflow) {
  const double cases[] = {32768.0,
                          -32768.5,
                          1e9,
                          -1e9,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double value : cases) {
    EXPECT_THROW(ToInteger(value), std::overflow_error) << value;
  }
}

struct OverlapCase {
  const char* name;
  rm::Vector frame;  // the frame's position in its parent
  Probe probe;
  double toleranceX;
  double toleranceZ;
  bool expected;
};

TEST(Overlaps, OpenWindowTwiceTheToleranceAroundTheFrame) {
  const OverlapCase cases[] = {
      {"same spot", {3, 0, -7}, {3, -7}, 0.4, 0.4, true},
      {"x just inside", {0.75f, 0, 0}, {0, 0}, 0.4, 0.4, true},
      {"x exactly two tolerances", {1.0f, 0, 0}, {0, 0}, 0.5, 0.5, false},
      {"x exactly two tolerances, other side", {-1.0f, 0, 0}, {0, 0}, 0.5, 0.5, false},
      {"z exactly two tolerances", {0, 0, 1.0f}, {0, 0}, 0.5, 0.5, false},
      {"z just inside", {0, 0, -0.99f}, {0, 0}, 0.5, 0.5, true},
      {"0.8 apart at 0.4 is out", {0.8f, 0, 0}, {0, 0}, 0.4, 0.4, false},
      {"x in, z out", {0, 0, 3}, {0, 0}, 1.8, 1.0, false},
      {"z in, x out", {5, 0, 0}, {0, 0}, 1.8, 1.0, false},
      {"y is never tested", {0, 1000, 0}, {0, 0}, 0.4, 0.4, true},
      {"3.5 from a vehicle probe", {13.5f, 0.1f, 6}, {10, 6}, 1.8, 1.0, true},
      {"3.6 from a vehicle probe", {13.6f, 0.1f, 6}, {10, 6}, 1.8, 1.0, false},
      {"1.9 off the lane", {10, 0.1f, 7.9f}, {10, 6}, 1.8, 1.0, true},
  };
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  const auto root = d3drm.CreateFrame(nullptr);
  const auto frame = d3drm.CreateFrame(root);
  for (const OverlapCase& c : cases) {
    frame->SetPosition(nullptr, c.frame.x, c.frame.y, c.frame.z);
    EXPECT_EQ(Overlaps(*frame, c.probe, c.toleranceX, c.toleranceZ), c.expected) << c.name;
  }
}

TEST(Overlaps, UsesThePositionInTheParent) {
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  const auto root = d3drm.CreateFrame(nullptr);
  const auto parent = d3drm.CreateFrame(root);
  const auto frame = d3drm.CreateFrame(parent);
  parent->SetPosition(nullptr, 100, 0, 100);
  frame->SetPosition(nullptr, 2, 0, 3);
  // The parent's shift of 100 must not be added: the probe matches the (2, 3) set on the frame
  // itself, and the sum (102, 103) misses.
  EXPECT_TRUE(Overlaps(*frame, {2, 3}, 0.4, 0.4));
  EXPECT_FALSE(Overlaps(*frame, {102, 103}, 0.4, 0.4));
}

TEST(ProbeOf, TakesXAndZDown) {
  const Probe probe = ProbeOf({2.9f, 5.5f, -0.1f});
  EXPECT_EQ(probe.x, 2);
  EXPECT_EQ(probe.z, -1);
  EXPECT_THROW(ProbeOf({40000.0f, 0, 0}), std::overflow_error);
}

// Seven significant digits are kept: 1234567 prints in full, but 12345678 needs eight and turns
// into 1.234568E+07. Negative zero loses its sign.
TEST(SingleText, GeneralFormatOfASingle) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {21.6f, "21.6"},     {-33.4f, "-33.4"},
      {0.0f, "0"},         {-0.0f, "0"},
      {18.54f, "18.54"},   {0.1f, "0.1"},
      {-70.0f, "-70"},     {1234567.0f, "1234567"},
      {3.06f, "3.06"},     {12345678.0f, "1.234568E+07"},
      {0.00001f, "1E-05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SingleText(c.value), c.text) << c.value;
  }
}

TEST(SingleText, TheUsersDecimalSeparator) {
  const struct {
    float value;
    // A string, since a separator may take more than one byte; it appears only where the number
    // has a fraction.
    const char* separator;
    const char* text;
  } cases[] = {
      {21.6f, ",", "21,6"},
      {-33.4f, ",", "-33,4"},
      {0.0f, ",", "0"},
      {-70.0f, ",", "-70"},
      {1234567.0f, ",", "1234567"},
      {12345678.0f, ",", "1,234568E+07"},
      {0.00001f, ",", "1E-05"},
      {18.25f, "\xd9\xab",
       "18\xd9\xab"
       "25"},  // the Arabic decimal separator, two bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SingleText(c.value, c.separator), c.text) << c.value;
  }
}

}  // namespace
}  // namespace pondix
