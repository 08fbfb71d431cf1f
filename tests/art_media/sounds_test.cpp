// The generated sounds, read back with SDL_LoadWAV as the game reads them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "media_files.h"

namespace art_media {
namespace {

// The largest 16-bit sample; the level limits below are fractions of it.
constexpr int kFullScale = 32767;

// The loops flag decides which edge test applies: silence at both ends for one-shots, a smooth
// join for loops.
struct SoundCase {
  std::string name;
  double min_seconds, max_seconds;
  bool loops;
};

const std::vector<SoundCase>& Cases() {
  static const std::vector<SoundCase> cases = {
      {"jump.wav", 0.1, 1.0, false},   {"croak.wav", 0.2, 1.5, false},
      {"splash.wav", 0.3, 2.0, false}, {"splat.wav", 0.1, 1.0, false},
      {"honk1.wav", 0.2, 1.5, false},  {"honk2.wav", 0.2, 1.5, false},
      {"menuhigh.wav", 15, 30, true},  {"ambient.wav", 5, 60, true},
      {"ambient2.wav", 5, 60, true}};
  return cases;
}

int Peak(const Sound& s) {
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

double Rms(const Sound& s) {
  double sum = 0;
  // Squared as double: two full-scale squares already add up to more than an int holds.
  for (std::int16_t v : s.samples) sum += double(v) * v;
  // The floor of 1 turns an empty sound into 0 instead of a division by zero.
  return std::sqrt(sum / std::max<std::size_t>(1, s.samples.size()));
}

TEST(Sounds, EachLoadsAsMono16BitAt22kHzWithItsLength) {
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Sound s = LoadSound(c.name);
    EXPECT_EQ(s.format, AUDIO_S16LSB);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.rate, 22050);
    EXPECT_GE(s.seconds(), c.min_seconds);
    EXPECT_LE(s.seconds(), c.max_seconds);
  }
}

TEST(Sounds, LevelsAreAudibleWithHeadroom) {
  for (const SoundCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Sound s = LoadSound(c.name);
    ASSERT_FALSE(s.samples.empty());
    EXPECT_LE(Peak(s), 0.95 * kFullScale) << "no clipping";
    EXPECT_GE(Peak(s), 0.3 * kFullScale);
    // A lone click could satisfy the peak check; the RMS floor asks for sustained level.
    EXPECT_GE(Rms(s), 0.03 * kFullScale);
  }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
  for (const SoundCase& c : Cases()) {
    if (c.loops) continue;
    SCOPED_TRACE(c.name);
    const Sound s = LoadSound(c.name);
    ASSERT_GT(s.samples.size(), 2u);
    // One percent of full scale allows magnitudes up to 327.
    EXPECT_LE(std::abs(int(s.samples.front())), 0.01 * kFullScale);
    EXPECT_LE(std::abs(int(s.samples.back())), 0.01 * kFullScale);
  }
}

// Played in a loop, the last sample is followed by the first. The step and the bend there must
// look like those of the samples around it, or the loop clicks.
TEST(Sounds, LoopsJoinWithoutAClick) {
  constexpr int kAround = 16;
  for (const SoundCase& c : Cases()) {
    if (!c.loops) continue;
    SCOPED_TRACE(c.name);
    const Sound s = LoadSound(c.name);
    // More than 64 samples, so the 17 taken from each end cannot overlap.
    ASSERT_GT(s.samples.size(), std::size_t(4 * kAround));
    // join holds the last 17 samples, then the first 17. Indexes 16 and 17 are the two sides of
    // the loop point.
    std::vector<int> join(s.samples.end() - kAround - 1, s.samples.end());
    join.insert(join.end(), s.samples.begin(), s.samples.begin() + kAround + 1);
    const std::size_t last = kAround;  // join[last] is the file's last sample
    int step_elsewhere = 0, bend_elsewhere = 0, bend_at_join = 0;
    for (std::size_t i = 1; i + 1 < join.size(); ++i) {
      // The second difference is 0 on a straight line and grows with a kink: 0, 10, 20 gives 0,
      // while 0, 10, 0 gives 20.
      const int bend = std::abs(join[i + 1] - 2 * join[i] + join[i - 1]);
      // A bend spans three samples, so the ones centred on 16 and on 17 both reach across the
      // join.
      if (i == last || i == last + 1)
        bend_at_join = std::max(bend_at_join, bend);
      else
        bend_elsewhere = std::max(bend_elsewhere, bend);
      // A step spans two samples, so just the one starting at last crosses the join.
      if (i != last) step_elsewhere = std::max(step_elsewhere, std::abs(join[i + 1] - join[i]));
    }
    const int step_at_join = std::abs(join[last + 1] - join[last]);
    // The fixed 100 keeps very quiet surroundings from making the limit too strict. With steps of
    // up to 300 nearby, the join may step by 700.
    EXPECT_LE(step_at_join, 2 * step_elsewhere + 100);
    EXPECT_LE(bend_at_join, 2 * bend_elsewhere + 100);
  }
}

// Rate of sign changes per second: a rough measure of pitch and brightness.
double CrossingsPerSecond(const Sound& s) {
  int crossings = 0;
  // Zero counts as positive. A pure tone changes sign twice per cycle, so 440 Hz gives about 880
  // per second.
  for (std::size_t i = 1; i < s.samples.size(); ++i)
    crossings += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
  return crossings / std::max(s.seconds(), 1e-9);
}

TEST(Sounds, TheTwoHornsSoundDifferent) {
  const Sound a = LoadSound("honk1.wav"), b = LoadSound("honk2.wav");
  const double ca = CrossingsPerSecond(a), cb = CrossingsPerSecond(b);
  // The gap is measured against the higher rate: 1000 and 790 pass, 1000 and 850 do not.
  EXPECT_GT(std::abs(ca - cb), 0.2 * std::max(ca, cb)) << ca << " vs " << cb;
}

}  // namespace
}  // namespace art_media
