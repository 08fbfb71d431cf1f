/*
 * Checks the summary of a timed run of frames. Times builds artificial frame times, Figures
 * reduces them to a count, an average rate, a 1% low and the processor time it was handed, and
 * PrintFigures writes one such result as text that is compared whole. The run's length is passed
 * apart from the frames and need not equal their sum.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/shell/replay_player.h"

namespace {

std::vector<double> Times(std::initializer_list<std::pair<int, double>> runs) {
  std::vector<double> times;
  for (const auto& [count, ms] : runs)
    times.insert(times.end(), static_cast<std::size_t>(count), ms);
  return times;
}

// The 1% low is the frame time that 99 frames in 100 stay within (nearest rank), in any order.
TEST(TimedemoFigures, AverageAndOnePercentLow) {
  // In the mixed rows the 99th of 100 sorted times decides: with 99 frames at 4 ms it is 4, with
  // 98 it is already 40.
  const struct {
    const char* name;
    std::vector<double> frame_ms;
    double seconds;
    double average_fps;
    double low_ms;
  } cases[] = {
      {"steady", Times({{200, 5.0}}), 1.0, 200, 5.0},
      {"one slow frame in a hundred", Times({{99, 4.0}, {1, 40.0}}), 0.436, 100 / 0.436, 4.0},
      {"two slow frames in a hundred", Times({{98, 4.0}, {2, 40.0}}), 0.472, 100 / 0.472, 40.0},
      {"slow frames first", Times({{2, 40.0}, {98, 4.0}}), 0.472, 100 / 0.472, 40.0},
      {"a single frame", Times({{1, 16.0}}), 0.016, 62.5, 16.0},
      {"no frames", {}, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pondix::TimedemoFigures f = pondix::Figures(c.frame_ms, c.seconds, 0.25);
    EXPECT_EQ(f.frames, static_cast<long long>(c.frame_ms.size()));
    EXPECT_NEAR(f.average_fps, c.average_fps, 1e-9);
    EXPECT_DOUBLE_EQ(f.low_frame_ms, c.low_ms);
    EXPECT_DOUBLE_EQ(f.processor_seconds, 0.25);
  }
}

TEST(TimedemoFigures, Printed) {
  std::ostringstream out;
  // 100 frames in 0.5 s average 200 fps, and 1000 / 4 ms gives 250.
  pondix::PrintFigures(out, pondix::Figures(Times({{99, 4.0}, {1, 40.0}}), 0.5, 0.75));
  EXPECT_EQ(out.str(),
            "frames: 100\nseconds: 0.50\naverage fps: 200.00\n"
            "1% low fps: 250.00 (99th percentile frame time 4.00 ms)\n"
            "processor seconds: 0.75\n");
}

}  // namespace
