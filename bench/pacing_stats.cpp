/*
 * Turns a run's swap times into one row of the pacing table. Summarise takes the differences
 * between neighbouring times and sorts them once, and the median, percentile, maximum and
 * over-limit rates are all read from that sorted list. FormatRow and HeadingRow share their column
 * widths, so a width changed in one must change in the other.
 */
#include "pacing_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {
namespace {

// The value below which the share p of the sorted values lies (nearest rank).
double NearestRank(const std::vector<double>& sorted, double p) {
  // Ranks count from 1: 150 values at p 0.99 give ceil(148.5) = 149, which is index 148. The list
  // must not be empty, or the clamp's bounds would cross.
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

PacingStats Summarise(const std::vector<double>& swap_ms) {
  PacingStats stats;
  stats.frames = static_cast<int>(swap_ms.size());
  if (swap_ms.size() < 2) return stats;
  std::vector<double> intervals;
  intervals.reserve(swap_ms.size() - 1);
  for (std::size_t i = 1; i < swap_ms.size(); ++i) intervals.push_back(swap_ms[i] - swap_ms[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const std::size_t n = intervals.size();
  stats.median_ms = n % 2 == 1 ? intervals[n / 2] : (intervals[n / 2 - 1] + intervals[n / 2]) / 2;
  stats.p99_ms = NearestRank(intervals, 0.99);
  stats.max_ms = intervals.back();
  auto per_1000_over = [&](double limit) {
    // upper_bound finds the first interval above the limit, so one of exactly 25 ms is not
    // counted. 3 longer ones among 200 give 15 per 1000.
    const auto longer =
        intervals.end() - std::upper_bound(intervals.begin(), intervals.end(), limit);
    return 1000.0 * static_cast<double>(longer) / static_cast<double>(n);
  };
  stats.over_25_per_1000 = per_1000_over(25);
  stats.over_40_per_1000 = per_1000_over(40);
  return stats;
}

std::string HeadingRow() {
  char line[160];
  std::snprintf(line, sizeof line, "%-9s %-6s %7s %9s %7s %8s %9s %9s %8s", "program", "phase",
                "frames", "median ms", "p99 ms", "max ms", ">25ms/1k", ">40ms/1k", "cpu s/s");
  return line;
}

std::string FormatRow(const std::string& program, const std::string& phase,
                      const PacingStats& stats, double cpu_per_second) {
  char line[160];
  std::snprintf(line, sizeof line, "%-9s %-6s %7d %9.2f %7.2f %8.2f %9.1f %9.1f %8.3f",
                program.c_str(), phase.c_str(), stats.frames, stats.median_ms, stats.p99_ms,
                stats.max_ms, stats.over_25_per_1000, stats.over_40_per_1000, cpu_per_second);
  return line;
}

}  // namespace bench
