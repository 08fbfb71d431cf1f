/*
 * Checks how the game paces its frames: first the bare comparison of tick counts, then the waiting
 * loop run on a test clock and window. WaitFrame takes the wait from game_.shell.FrameWait,
 * measures it from game_.shell.LastTick and leaves the tick of its return in LastTick, where the
 * next wait begins. So a test sets both fields before its first call. The test clock can be set,
 * advanced or made to move with each read, which lets frame lengths be checked to the millisecond.
 */
#include "game/frame/wait_frame.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/doubles/double_platform.h"
#include "game/frame/loop_switch.h"

namespace pondix {
namespace {

// The time passed is the difference modulo 2^32, taken as unsigned: from -5 to 14 is 19, more than
// 18, and from 0 to -1 is 4294967295, more than 600. A negative wait needs its own rule, because
// it ends even when no time has passed.
TEST(FrameTimeElapsed, StrictlyMoreThanTheWaitOnTheWrappingCount) {
  struct Case {
    const char* what;
    int32_t now, last;
    int16_t wait;
    bool elapsed;
  };
  const Case cases[] = {
      {"18 ms: 19 passed", 1019, 1000, 18, true},
      {"18 ms: 18 passed", 1018, 1000, 18, false},
      {"0 ms: the count moved", 1001, 1000, 0, true},
      {"0 ms: same tick", 1000, 1000, 0, false},
      {"negative wait: at once", 1000, 1000, -1, true},
      {"negative wait: at once, lowest", 1000, 1000, INT16_MIN, true},
      {"first wait, count above the wait", 700, 0, 600, true},
      {"first wait, count below the wait", 300, 0, 600, false},
      {"first wait, count negative", INT32_MIN + 5, 0, 600, true},
      {"first wait, count -1", -1, 0, 600, true},
      {"across 2^31: 19 passed", INT32_MIN + 13, INT32_MAX - 5, 18, true},
      {"across 2^31: 18 passed", INT32_MIN + 12, INT32_MAX - 5, 18, false},
      {"across 2^32: 19 passed", 14, -5, 18, true},
      {"across 2^32: 18 passed", 13, -5, 18, false},
      {"largest wait", 32767 + 1000, 1000, INT16_MAX, false},
      {"largest wait, over", 32768 + 1000, 1000, INT16_MAX, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameTimeElapsed(c.now, c.last, c.wait), c.elapsed) << c.what;
  }
}

class WaitFrameTest : public ::testing::Test {
 protected:
  // Must stay above game_: members are built in declared order, and game_ is built from these
  // services.
  platform::DoublePlatform doubles_{"."};
  Game game_{doubles_.Services()};

  // Ticks at which WaitFrame returns, `count` times in a row, with `work` ms between returns.
  std::vector<int32_t> Returns(int count, int32_t work) {
    std::vector<int32_t> returns;
    for (int i = 0; i < count; ++i) {
      WaitFrame(game_);
      returns.push_back(game_.shell.LastTick);
      // The work comes after LastTick is recorded, so it counts towards the next wait: with wait
      // 18 and work 5, only 14 ms are left until the return at 19.
      doubles_.clock.Advance(work);
    }
    return returns;
  }
};

TEST_F(WaitFrameTest, FramesAreTimedFromTheReturnWithoutCatchingUp) {
  struct Case {
    int16_t wait;
    int32_t work;
    int32_t period;
  };
  // The period is the wait plus one, or the work when that is longer.
  for (const Case& c : {Case{18, 0, 19}, Case{18, 5, 19}, Case{18, 40, 40}, Case{0, 0, 1},
                        Case{-1, 0, 0}, Case{-1, 7, 7}, Case{200, 3, 201}}) {
    game_.shell.FrameWait = c.wait;
    // The clock runs on from the previous case, so each case restarts its wait from the present
    // tick.
    game_.shell.LastTick = doubles_.clock.Now();
    const std::vector<int32_t> returns = Returns(6, c.work);
    for (size_t i = 1; i < returns.size(); ++i) {
      EXPECT_EQ(returns[i] - returns[i - 1], c.period) << "wait " << c.wait << " work " << c.work;
    }
  }
}

TEST_F(WaitFrameTest, KeepsPacingAcrossTheCountsTurnToNegativeAndItsWrap) {
  // Both starts lie 40 ms before the turn, so the returns at 19 and 38 fall short of it and the
  // third, at 57, is past it.
  for (int32_t start : {INT32_MAX - 40, -40}) {
    doubles_.clock.Set(start);
    game_.shell.FrameWait = 18;
    game_.shell.LastTick = start;
    const std::vector<int32_t> returns = Returns(4, 0);
    for (size_t i = 0; i < returns.size(); ++i) {
      // Added as unsigned, because a signed sum would overflow, which is undefined.
      const int32_t expected = static_cast<int32_t>(static_cast<uint32_t>(start) + 19u * (i + 1));
      EXPECT_EQ(returns[i], expected) << "from " << start << ", frame " << i;
    }
  }
}

TEST_F(WaitFrameTest, FirstWaitAtANegativeCountReturnsAtOnce) {
  // Measured from 0, this count is 2^31 + 100 ms as unsigned, far above 600, so the first poll
  // ends the wait.
  doubles_.clock.Set(INT32_MIN + 100);
  game_.shell.FrameWait = 600;
  game_.shell.LastTick = 0;
  WaitFrame(game_);
  EXPECT_EQ(game_.shell.LastTick, INT32_MIN + 100);
  EXPECT_EQ(doubles_.clock.Reads(), 1);
  EXPECT_TRUE(doubles_.clock.Naps().empty());
}

TEST_F(WaitFrameTest, SleepsBetweenPollsAndHandlesEvents) {
  game_.shell.FrameWait = 600;
  game_.shell.LastTick = doubles_.clock.Now();
  WaitFrame(game_);
  EXPECT_EQ(game_.shell.LastTick - game_.shell.NowTick, 0);
  // A 601 ms wait in naps of at most 10 ms: about 61 polls, not hundreds of thousands.
  EXPECT_LE(doubles_.clock.Reads(), 63);
  for (int32_t nap : doubles_.clock.Naps()) {
    EXPECT_GE(nap, 1);
    EXPECT_LE(nap, 10);
  }
  // One round of events goes with each nap, so the window keeps being served during a long wait.
  EXPECT_EQ(doubles_.window.Events(), static_cast<int64_t>(doubles_.clock.Naps().size()));
}

TEST_F(WaitFrameTest, NoNapOverrunsTheWait) {
  // With polls costing 3 ms each, a nap that would overshoot is cut to the time left.
  doubles_.clock.SetStepPerRead(3);
  game_.shell.FrameWait = 18;
  game_.shell.LastTick = doubles_.clock.Now();
  // Copied from the field, as another Now() would itself cost 3 ms.
  const int32_t start = game_.shell.LastTick;
  WaitFrame(game_);
  EXPECT_GT(game_.shell.LastTick - start, 18);
  // The earliest return is at 19, and a single read may add its 3 ms, which gives 22.
  EXPECT_LE(game_.shell.LastTick - start, 18 + 1 + 3);
}

TEST_F(WaitFrameTest, CloseRequestWhileWaitingEndsTheProgram) {
  game_.shell.FrameWait = 100;
  game_.shell.LastTick = doubles_.clock.Now();
  // A 100 ms wait in naps of at most 10 ms handles events more than three times, so the request
  // arrives in mid-wait.
  doubles_.window.CloseAtEvents(3);
  try {
    WaitFrame(game_);
    FAIL() << "the wait went on after the close request";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, 0);
  }
  EXPECT_TRUE(doubles_.window.Unloaded());
  EXPECT_EQ(doubles_.window.Events(), 3);
}

}  // namespace
}  // namespace pondix
