#include "step_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames of 19 ms: a nap, then the update and drawing steps, the drawing nested in the update's
// caller; the third interval has a slow mesh reload and the fifth a nap that overslept.
TEST(StepProfileTest, NamesTheStepThatTookLongerThanUsualInEachLongInterval) {
  bench::StepProfile profile;
  double now = 0;
  profile.Begin("ignored before the first frame", now);
  profile.End(now += 3);
  profile.Shown("play", now += 1);
  for (int frame = 0; frame < 7; ++frame) {
    const double nap = frame == 4 ? 20 : 15;
    profile.Begin("Nap", now);
    profile.End(now += nap);
    if (frame == 4) profile.Move("Nap", "Nap overslept", 5);
    profile.Begin("MoveFrog", now);
    if (frame == 2) {
      profile.Begin("ReloadSquashMesh", now);
      profile.End(now += 12);
    }
    profile.Begin("RenderFrame", now += 1);
    profile.End(now += 3);
    profile.End(now);
    profile.Shown("play", now);
  }
  EXPECT_EQ(profile.Count("play", "RenderFrame"), 7);
  EXPECT_EQ(profile.Count("play", "ReloadSquashMesh"), 1);
  EXPECT_EQ(profile.Count("play", "ignored before the first frame"), 0);
  EXPECT_EQ(profile.Count("menu", "RenderFrame"), 0);

  const auto long_ones = profile.LongIntervals("play", 19.5, {"Nap"});
  ASSERT_EQ(long_ones.size(), 2u);
  EXPECT_EQ(long_ones[0].index, 2);
  EXPECT_DOUBLE_EQ(long_ones[0].ms, 31);
  EXPECT_EQ(long_ones[0].cause, "ReloadSquashMesh");
  EXPECT_DOUBLE_EQ(long_ones[0].cause_ms, 12);
  EXPECT_DOUBLE_EQ(long_ones[0].usual_ms, 0);
  // Every step's own time, longest first; they add up to the interval.
  const std::vector<std::pair<std::string, double>> steps = {
      {"Nap", 15}, {"ReloadSquashMesh", 12}, {"RenderFrame", 3}, {"MoveFrog", 1}};
  EXPECT_EQ(long_ones[0].steps, steps);
  EXPECT_EQ(long_ones[1].index, 4);
  EXPECT_DOUBLE_EQ(long_ones[1].ms, 24);
  EXPECT_EQ(long_ones[1].cause, "Nap overslept");
  EXPECT_DOUBLE_EQ(long_ones[1].cause_ms, 5);
  // Left out of the causes, the nap is still shown among the steps.
  EXPECT_EQ(long_ones[1].steps.front(), (std::pair<std::string, double>{"Nap", 15}));
}

}  // namespace
