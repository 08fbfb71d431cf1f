/*
 * Checks MakeRegion on small pictures drawn as text. Draw turns each character into one pixel, and
 * the parameterised test compares the rectangles with an expected list, order included: rows from
 * the top, runs from left to right. The top-left pixel's colour is the transparent one, and right
 * and bottom edges are exclusive.
 */
#include "config/make_region.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace config {
namespace {

// Pictures drawn as text: '.' black, '#' green, 'r' red, 'n' a black that is off by one.
Picture Draw(const std::vector<std::string>& rows) {
  Picture picture;
  // The width comes from the first row alone, so all rows of a case must be equally long.
  picture.width = int(rows.empty() ? 0 : rows[0].size());
  picture.height = int(rows.size());
  for (const std::string& row : rows) {
    for (char c : row) {
      picture.pixels.push_back(c == '#'   ? 0x33AA00
                               : c == 'r' ? 0xFF0000
                               : c == 'n' ? 0x000001
                                          : 0x000000);
    }
  }
  return picture;
}

struct RegionCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<RegionRect> expected;
};
void PrintTo(const RegionCase& c, std::ostream* os) {
  *os << c.name;
}

class MakeRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(MakeRegionTest, GivesOneRectanglePerRunOfKeptPixels) {
  EXPECT_EQ(MakeRegion(Draw(GetParam().rows)), GetParam().expected);
}

// In "r..r" over "rrr." red is the corner colour, so the black runs are kept: x 1 to 3 in row 0
// and x 3 to 4 in row 1. A difference of one in blue is enough to keep an 'n'.
INSTANTIATE_TEST_SUITE_P(
    Pictures, MakeRegionTest,
    ::testing::Values(
        RegionCase{"Uniform", {"....", "....", "...."}, {}}, RegionCase{"Empty", {}, {}},
        RegionCase{"SinglePixel", {"...", ".#.", "..."}, {{1, 1, 2, 2}}},
        RegionCase{"RunsTouchingTheRightEdge",
                   {"..##", "##..", "#..#"},
                   {{2, 0, 4, 1}, {0, 1, 2, 2}, {0, 2, 1, 3}, {3, 2, 4, 3}}},
        RegionCase{
            "AllTransparentRowAddsNothing", {".##.", "....", ".#.."}, {{1, 0, 3, 1}, {1, 2, 2, 3}}},
        RegionCase{"SeveralRunsInARow", {".#.##.#"}, {{1, 0, 2, 1}, {3, 0, 5, 1}, {6, 0, 7, 1}}},
        RegionCase{"WholeRowKeptBelowTheCorner", {".", "#"}, {{0, 1, 1, 2}}},
        RegionCase{"TopLeftColourIsTransparentWhateverItIs",
                   {"r..r", "rrr."},
                   {{1, 0, 3, 1}, {3, 1, 4, 2}}},
        RegionCase{"ColoursCompareExactly", {"..n", "n.."}, {{2, 0, 3, 1}, {0, 1, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace config
