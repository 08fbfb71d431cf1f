// The river: the logs' speeds and scatter, their drift, wraps and roll; the fish's swim, its band
// and its cels.
#include "game/play/river.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;

// The z of each log's row, indexed by log number, from the near side of the river to the far one.
// The rows lie inside the band from -36 to -61 that holds the fish.
constexpr float kLogRowsZ[kLogCount] = {-36.5f, -39.6f, -42.6f, -45.7f, -48.7f,
                                        -51.8f, -54.8f, -57.9f, -60.9f};

class RiverTest : public InPlayTest {
 protected:
  // Every log level, at rest, at `x` in its row.
  void LevelLogs(float x) {
    for (int i = 0; i < kLogCount; ++i) {
      const FramePtr& log = game_.world.LogFrames[i];
      log->SetOrientation(nullptr, 0, 0, 1, 0, 1, 0);
      log->SetPosition(nullptr, x, -0.5f, kLogRowsZ[i]);
    }
    // With the speeds at zero, MoveLogs leaves each log's x alone; a test that wants drift has to
    // set its speeds after this call.
    game_.state.LogSpeeds.fill(0);
  }

  // The fish at `at`, facing +z, showing cel 0 with its cel clock at 0.
  void PutFish(const rm::Vector& at) {
    const FramePtr& fish = game_.world.FishFrame;
    fish->SetPosition(nullptr, at.x, at.y, at.z);
    fish->SetOrientation(nullptr, 0, 0, 1, 0, 1, 0);
    while (fish->GetVisualCount() > 0) fish->DeleteVisual(fish->GetVisual(0));
    // The old visuals are gone by now, so the frame shows exactly one mesh and agrees with
    // FishCel. The cleared clock makes the first change of cel come after a full period.
    fish->AddVisual(game_.world.FishMeshes[0]);
    game_.state.FishCel = 0;
    game_.state.FishTick = 0;
  }
};

// The order of the queued draws matters: the first sets the speed of log 0 as 0.07 + 0.05 x draw,
// and the next eight shift logs 1 to 8. A draw of 0.6 gives log 0 a speed of 0.1, and each later
// log adds 0.02, so log 8 gets 0.26.
TEST_F(RiverTest, ResetLogsGivesSpeedsStepByStepAndScattersLogsOneToEight) {
  const struct {
    float draw;  // the first draw, for the speed of log 0
    double speed;
  } cases[] = {{0.0f, 0.07}, {0.6f, 0.1}, {0.999f, 0.11995}};
  // The draws that shift logs 1 to 8, each by draw x 50 - 25 from where it stands.
  const float shifts[kLogCount - 1] = {0.0f, 0.25f, 0.5f, 0.75f, 0.1f, 0.9f, 0.33f, 0.999f};
  for (const auto& c : cases) {
    std::array<rm::Vector, kLogCount> before{};
    // Taken afresh for each case, because the shifts start from where the previous reset left the
    // logs. A draw of 0.25 moves a log by 0.25 x 50 - 25 = -12.5.
    for (int i = 0; i < kLogCount; ++i) before[i] = game_.world.LogFrames[i]->GetPosition(nullptr);
    doubles_.random.Queue(c.draw);
    for (const float shift : shifts) doubles_.random.Queue(shift);
    const int reseeds = doubles_.random.Reseeds();

    ResetLogs(game_);

    EXPECT_EQ(doubles_.random.Reseeds(), reseeds + 1) << c.draw;
    EXPECT_EQ(game_.world.LogFrames[0]->GetPosition(nullptr), before[0]) << c.draw;
    for (int i = 0; i < kLogCount; ++i) {
      EXPECT_NEAR(game_.state.LogSpeeds[i], c.speed + 0.02 * i, 1e-5) << c.draw << " log " << i;
      if (i == 0) continue;
      const rm::Vector at = game_.world.LogFrames[i]->GetPosition(nullptr);
      EXPECT_NEAR(at.x - before[i].x, shifts[i - 1] * 50 - 25, 1e-3) << c.draw << " log " << i;
      EXPECT_EQ(at.y, before[i].y) << c.draw << " log " << i;
      EXPECT_EQ(at.z, before[i].z) << c.draw << " log " << i;
    }
  }
}

// The two directions wrap by different amounts, 91 for even logs and 90 for odd ones, and only
// once a log is strictly past its limit. LogPos keeps the position from before the wrap: log 4
// reads 41.5 while its frame already stands at -49.5.
TEST_F(RiverTest, EvenLogsDriftTowardPlusXOddOnesTowardMinusXAndBothWrap) {
  const struct {
    int log;
    float startX;
    float readX;  // LogPos, read after the drift
    float endX;
  } cases[] = {
      {4, 41.375f, 41.5f, -49.5f},    // past 41: back by 91
      {0, 41.875f, 42.0f, -49.0f},    //
      {8, 40.875f, 41.0f, 41.0f},     // at 41 exactly: no wrap
      {2, 10.0f, 10.125f, 10.125f},   //
      {5, -45.375f, -45.5f, 44.5f},   // past -45: forward by 90
      {1, -45.875f, -46.0f, 44.0f},   //
      {7, -44.875f, -45.0f, -45.0f},  // at -45 exactly: no wrap
      {3, 10.0f, 9.875f, 9.875f},     //
  };
  for (const auto& c : cases) {
    // Undoes the previous case, whose log would otherwise keep its place and its speed and fail
    // the check that the others stood still.
    LevelLogs(0);
    game_.state.AnimAngle = 0;  // no roll
    const FramePtr& log = game_.world.LogFrames[c.log];
    log->SetPosition(nullptr, c.startX, -0.5f, kLogRowsZ[c.log]);
    // 0.125 and the start positions are exact in binary, so the edge cases land on exactly 41 and
    // -45 with no rounding to push them over.
    game_.state.LogSpeeds[c.log] = 0.125f;

    MoveLogs(game_);

    EXPECT_NEAR(game_.state.LogPos[c.log].x, c.readX, 1e-4) << "log " << c.log;
    const rm::Vector at = log->GetPosition(nullptr);
    EXPECT_NEAR(at.x, c.endX, 1e-4) << "log " << c.log;
    EXPECT_NEAR(at.y, -0.5f, 1e-6) << "log " << c.log;
    EXPECT_NEAR(at.z, kLogRowsZ[c.log], 1e-6) << "log " << c.log;
    // The others stood still (speed 0).
    for (int i = 0; i < kLogCount; ++i) {
      if (i != c.log) {
        EXPECT_NEAR(game_.world.LogFrames[i]->GetPosition(nullptr).x, 0, 1e-6) << "log " << i;
      }
    }
  }
}

TEST_F(RiverTest, LogsDriftAtTheirOwnSpeeds) {
  LevelLogs(0);
  game_.state.AnimAngle = 0;
  // These are the speeds ResetLogs gives for a first draw of 0. After ten frames log 8 is at 10 x
  // 0.23 = 2.3 and log 7 at -2.1, far from any wrap.
  for (int i = 0; i < kLogCount; ++i) game_.state.LogSpeeds[i] = 0.07f + 0.02f * i;
  for (int frame = 0; frame < 10; ++frame) MoveLogs(game_);
  for (int i = 0; i < kLogCount; ++i) {
    const double sign = i % 2 == 0 ? 1 : -1;
    EXPECT_NEAR(game_.world.LogFrames[i]->GetPosition(nullptr).x, sign * 10 * (0.07 + 0.02 * i),
                1e-4)
        << "log " << i;
  }
}

TEST_F(RiverTest, EveryLogButTheRiddenOneRollsAboutItsLength) {
  LevelLogs(0);
  // sin(AnimAngle / 8) = 1: each frame turns a log by 1/32 radian about its x axis.
  game_.state.AnimAngle = static_cast<float>(4 * M_PI);
  game_.state.RiddenLog = 3;
  for (int frames = 1; frames <= 2; ++frames) {
    MoveLogs(game_);
    for (int i = 0; i < kLogCount; ++i) {
      rm::Vector direction, up;
      game_.world.LogFrames[i]->GetOrientation(nullptr, direction, up);
      // The roll builds up from frame to frame: AnimAngle stays fixed, so the second frame adds
      // another 1/32 and the logs stand at 1/16 radian. The ridden log stays level.
      const double angle = i == 3 ? 0 : frames / 32.0;
      EXPECT_NEAR(direction.x, 0, 1e-6) << "log " << i;  // the axis of the roll is x
      EXPECT_NEAR(up.x, 0, 1e-6) << "log " << i;
      EXPECT_NEAR(up.y, std::cos(angle), 1e-5) << "log " << i << " after " << frames;
      // The absolute value leaves the direction of the roll open; only its size is checked.
      EXPECT_NEAR(std::abs(up.z), std::sin(angle), 1e-5) << "log " << i << " after " << frames;
    }
  }
  game_.state.RiddenLog = kNoLog;
}

// The step has a fixed length, split over the axes by the direction to the marker. The distance
// here is sqrt(10² + 0.5² + 5²) = sqrt(125.25), about 11.19, so a step of 0.08 moves the fish
// about 0.0715 in x.
TEST_F(RiverTest, TheFishSwimsTowardTheFrogFasterWhileAFrogSinks) {
  const struct {
    Boolean sinking;
    double step;
  } cases[] = {{kFalse, 0.08}, {kTrue, 0.22}};
  const rm::Vector start{0, -1, -45};
  for (const auto& c : cases) {
    PutFish(start);
    PlaceFrog(10, 0.1f, -50);
    game_.state.Sinking = c.sinking;
    CheckFish(game_);
    game_.state.Sinking = kFalse;
    const rm::Vector at = game_.state.FishPos;
    const double dx = at.x - start.x;
    const double dy = at.y - start.y;
    const double dz = at.z - start.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.step, 1e-4) << c.step;
    // Straight toward the marker under the frog, (10, -1.5, -50) from (0, -1, -45).
    EXPECT_NEAR(dx / c.step, 10 / std::sqrt(125.25), 1e-3) << c.step;
    EXPECT_NEAR(dz / c.step, -5 / std::sqrt(125.25), 1e-3) << c.step;
    // The fish is inside the band here, so the variable and the frame agree; the next test covers
    // positions where they part.
    EXPECT_EQ(game_.world.FishFrame->GetPosition(nullptr), at) << c.step;
  }
}

TEST_F(RiverTest, TheFishStaysInTheRiverBand) {
  const struct {
    float frogZ;
    float fishZ;
    float readZ;  // FishPos, read before the band is applied
    float heldZ;
  } cases[] = {
      {21.6f, -36.0f, -35.92f, -36.0f},  // the frog on the near side: the fish waits at -36
      {21.6f, -40.0f, -39.92f, -39.92f},
      {-80.0f, -61.0f, -61.08f, -61.0f},  // beyond the far side: it waits at -61
      {-80.0f, -55.0f, -55.08f, -55.08f},
  };
  for (const auto& c : cases) {
    // The fish starts at the frog's x and at the marker's depth of -1.5, so the whole step of 0.08
    // goes into z. From -36 it reads -35.92 and the frame is then put back to -36, while FishPos
    // keeps the unheld value.
    PutFish({3, -1.5f, c.fishZ});
    PlaceFrog(3, 0.1f, c.frogZ);
    CheckFish(game_);
    EXPECT_NEAR(game_.state.FishPos.z, c.readZ, 1e-4) << c.fishZ;
    EXPECT_NEAR(game_.world.FishFrame->GetPosition(nullptr).z, c.heldZ, 1e-4) << c.fishZ;
    EXPECT_NEAR(game_.world.FishFrame->GetPosition(nullptr).x, 3, 1e-4) << c.fishZ;
  }
}

TEST_F(RiverTest, TheFishChangesCelEveryFifthFrameAndEveryThirdWhileAFrogSinks) {
  const struct {
    Boolean sinking;
    int period;
  } cases[] = {{kFalse, 5}, {kTrue, 3}};
  for (const auto& c : cases) {
    PutFish({0, -1, -45});
    PlaceFrog(0, 0.1f, -45);
    game_.state.Sinking = c.sinking;
    std::vector<int> changes;
    std::vector<int> cels;
    // Frames count from 1, so a change on frame 5 means the fifth call. Four periods pass through
    // each cel once and back to 0: frames 5, 10, 15 and 20 normally, 3, 6, 9 and 12 while a frog
    // sinks.
    for (int frame = 1; frame <= 4 * c.period; ++frame) {
      const int cel = game_.state.FishCel;
      CheckFish(game_);
      if (game_.state.FishCel != cel) {
        changes.push_back(frame);
        cels.push_back(game_.state.FishCel);
      }
      // Changing the cel must take the old mesh off as well as add the new one, or two fish would
      // be drawn on top of each other.
      ASSERT_EQ(game_.world.FishFrame->GetVisualCount(), 1) << frame;
      EXPECT_EQ(game_.world.FishFrame->GetVisual(0), game_.world.FishMeshes[game_.state.FishCel])
          << frame;
    }
    game_.state.Sinking = kFalse;
    const int p = c.period;
    EXPECT_EQ(changes, (std::vector<int>{p, 2 * p, 3 * p, 4 * p})) << p;
    EXPECT_EQ(cels, (std::vector<int>{1, 2, 3, 0})) << p;
  }
}

}  // namespace
}  // namespace pondix_test
