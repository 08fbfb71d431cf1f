#include "pacing_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Swap times from a list of intervals, starting at 1000 ms.
std::vector<double> SwapsFrom(const std::vector<double>& intervals) {
  std::vector<double> swaps{1000};
  for (double interval : intervals) swaps.push_back(swaps.back() + interval);
  return swaps;
}

struct Case {
  std::string name;
  std::vector<double> intervals;
  double median, p99, max, over_25, over_40;
};

TEST(PacingStatsTest, SummarisesIntervalsBetweenSwaps) {
  std::vector<double> hundred_with_two_hitches(98, 19.0);
  hundred_with_two_hitches.push_back(30.0);
  hundred_with_two_hitches.push_back(155.0);
  std::vector<double> two_hundred_one_hitch(199, 19.0);
  two_hundred_one_hitch.insert(two_hundred_one_hitch.begin() + 50, 41.0);
  const std::vector<Case> cases = {
      // An odd count takes the middle interval; even, the mean of the two middle ones.
      {"odd count", {19, 21, 20}, 20, 21, 21, 0, 0},
      {"even count", {19, 20, 22, 30}, 21, 30, 30, 1000.0 / 4, 0},
      // Exactly 25 and 40 ms are not "over".
      {"at the limits", {25, 40, 41}, 40, 41, 41, 2000.0 / 3, 1000.0 / 3},
      // The 99th percentile of 100 intervals is the 99th smallest, not the largest.
      {"two hitches in 100", hundred_with_two_hitches, 19, 30, 155, 20, 10},
      // Order does not matter; the 99th percentile of 200 is the 198th smallest.
      {"one hitch in 200", two_hundred_one_hitch, 19, 19, 41, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bench::PacingStats stats = bench::Summarise(SwapsFrom(c.intervals));
    EXPECT_EQ(stats.frames, static_cast<int>(c.intervals.size()) + 1);
    EXPECT_DOUBLE_EQ(stats.median_ms, c.median);
    EXPECT_DOUBLE_EQ(stats.p99_ms, c.p99);
    EXPECT_DOUBLE_EQ(stats.max_ms, c.max);
    EXPECT_DOUBLE_EQ(stats.over_25_per_1000, c.over_25);
    EXPECT_DOUBLE_EQ(stats.over_40_per_1000, c.over_40);
  }
}

TEST(PacingStatsTest, FewerThanTwoFramesHaveNoIntervals) {
  for (const std::vector<double>& swaps : {std::vector<double>{}, std::vector<double>{5.0}}) {
    const bench::PacingStats stats = bench::Summarise(swaps);
    EXPECT_EQ(stats.frames, static_cast<int>(swaps.size()));
    EXPECT_EQ(stats.median_ms, 0);
    EXPECT_EQ(stats.max_ms, 0);
    EXPECT_EQ(stats.over_25_per_1000, 0);
  }
}

TEST(PacingStatsTest, RowsLineUpUnderTheHeading) {
  const bench::PacingStats stats = bench::Summarise(SwapsFrom({19, 19, 60}));
  const std::string row = bench::FormatRow("reference", "play", stats, 0.25);
  EXPECT_EQ(row.size(), bench::HeadingRow().size());
  EXPECT_NE(row.find("60.00"), std::string::npos) << row;
  EXPECT_NE(row.find("0.250"), std::string::npos) << row;
}

}  // namespace
