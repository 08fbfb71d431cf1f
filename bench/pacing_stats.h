#pragma once

#include <string>
#include <vector>

namespace bench {

// How steady a run of shown frames was: the intervals between consecutive swap times.
struct PacingStats {
  int frames = 0;  // frames shown (one more than the intervals)
  double median_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
  double over_25_per_1000 = 0;  // intervals longer than 25 ms per 1000 intervals
  double over_40_per_1000 = 0;
};

// The statistics of the frames shown at `swap_ms` (times in milliseconds, in order). Fewer than
// two frames give no intervals: everything but the frame count is 0.
PacingStats Summarise(const std::vector<double>& swap_ms);

// One line of the pacing table: the program, the case and the figures, with the processor seconds
// the program used per second of the phase.
std::string FormatRow(const std::string& program, const std::string& phase,
                      const PacingStats& stats, double cpu_per_second);

// The table's heading, matching FormatRow's columns.
std::string HeadingRow();

}  // namespace bench
