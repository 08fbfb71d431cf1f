#include "game/frame/show_time.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/doubles/double_platform.h"

namespace pondix {
namespace {

TEST(ShowNap, EndsAsMuchEarlierAsNapsWakeLateAndShowsLateFramesAtOnce) {
  struct Case {
    const char* what;
    int64_t passed, show_at;
    int32_t wake_late;
    int64_t nap;
  };
  const Case cases[] = {
      {"quiet: the rest of the wait", 3, 9, 0, 6},
      {"naps wake 2 ms late: 2 ms earlier", 3, 9, 2, 4},
      {"lateness as long as the time left: at once", 3, 9, 6, 0},
      {"lateness longer than the time left: at once", 3, 9, 20, 0},
      {"drawn at the show time: at once", 9, 9, 0, 0},
      {"drawn past it: at once", 15, 9, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowNap(c.passed, c.show_at, c.wake_late), c.nap) << c.what;
  }
}

TEST(NextWakeLate, RisesAtOnceToALateWakeAndEasesOffAMillisecondAFrame) {
  struct Case {
    const char* what;
    int32_t wake_late;
    int64_t nap, slept, most;
    int32_t next;
  };
  const Case cases[] = {
      {"on time from nothing", 0, 6, 6, 9, 0},
      {"the tick's own millisecond is not lateness", 0, 6, 7, 9, 0},
      {"5 ms late", 0, 6, 12, 9, 5},
      {"on time after lateness: a millisecond less", 5, 4, 4, 9, 4},
      {"less late than the estimate: a millisecond less", 5, 4, 6, 9, 4},
      {"later than the estimate: the new lateness", 2, 4, 10, 9, 5},
      {"no more than the most", 0, 4, 60, 9, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextWakeLate(c.wake_late, c.nap, c.slept, c.most), c.next) << c.what;
  }
}

class HoldForShowTest : public ::testing::Test {
 protected:
  platform::DoublePlatform doubles_{"."};
  Game game_{doubles_.Services()};

  // Milliseconds from each frame's WaitFrame return to its show, over `frames` frames whose
  // drawing takes `draw` ms, with the hold's naps `overrun` ms late.
  std::vector<int64_t> ShowTimes(int frames, int32_t draw, int32_t overrun) {
    doubles_.clock.SetNapOverrun(overrun);
    std::vector<int64_t> shows;
    for (int i = 0; i < frames; ++i) {
      doubles_.clock.Advance(10);  // the frame wait, not timed here
      game_.shell.LastTick = doubles_.clock.Now();
      doubles_.clock.Advance(draw);
      HoldForShow(game_);
      shows.push_back(doubles_.clock.Now() - game_.shell.LastTick);
    }
    return shows;
  }

  void SetUp() override { game_.shell.FrameWait = 18; }
};

TEST_F(HoldForShowTest, OnAQuietMachineEveryFrameIsShownHalfTheWaitAfterItsWait) {
  for (int32_t draw : {0, 3, 8}) {
    for (int64_t show : ShowTimes(5, draw, 0)) EXPECT_EQ(show, 9) << "drawing " << draw << " ms";
  }
  // Drawing that takes longer than the hold: shown as soon as drawn.
  for (int64_t show : ShowTimes(3, 12, 0)) EXPECT_EQ(show, 12);
}

TEST_F(HoldForShowTest, NapsThatWakeLateAreStartedThatMuchEarlier) {
  // Every nap wakes 5 ms late, as beside busy processes: holding by the tick alone shows every
  // frame at 14 ms. The first late wake is seen, and from then on the show is back within the
  // tick's millisecond of 9.
  const std::vector<int64_t> shows = ShowTimes(8, 3, 5);
  EXPECT_EQ(shows[0], 14);
  for (size_t i = 1; i < shows.size(); ++i) {
    EXPECT_GE(shows[i], 9) << "frame " << i;
    EXPECT_LE(shows[i], 10) << "frame " << i;
  }
}

TEST_F(HoldForShowTest, AfterAFarLateWakeFramesAreShownAtOnceUntilTheHoldComesBack) {
  // One nap wakes 30 ms late; then the machine is quiet again.
  ShowTimes(1, 3, 30);
  const std::vector<int64_t> shows = ShowTimes(20, 3, 0);
  EXPECT_EQ(shows[0], 3);  // shown as soon as drawn, not held
  // The hold returns a millisecond a frame and ends at the show time again.
  for (size_t i = 1; i < shows.size(); ++i) {
    EXPECT_GE(shows[i], shows[i - 1]) << "frame " << i;
    EXPECT_LE(shows[i] - shows[i - 1], 1) << "frame " << i;
  }
  EXPECT_EQ(shows.back(), 9);
}

}  // namespace
}  // namespace pondix
