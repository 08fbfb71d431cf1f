// A hop: its path, height and length, the landing frame, the clamps and the keys that start it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/play/frog.h"
#include "game/shell/read_keys.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;
namespace scan = platform::scan;

constexpr float kHopLength = 3.06f;

TEST_F(PlayTest, HopFromTheStartLineMovesTowardTheRiverAndLandsOnThe21stUpdate) {
  // Read 0 is a menu frame; play frames follow, each reading the keys before MoveFrog. The
  // loop starts with HopFrame 19, so the frog is idle from read 4 on.
  constexpr std::int64_t kPress = 4;
  std::vector<rm::Vector> path;
  std::vector<std::int16_t> hopFrames;
  Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kReturn});
    if (frame == 1) ParkCreatures();
    if (frame > kPress) {
      path.push_back(game_.state.FrogPos);
      hopFrames.push_back(game_.state.HopFrame);
    }
    if (frame == kPress + 22) throw StopRun{};
    return frame == kPress ? Keys({scan::kUp}) : Keys();
  });

  ASSERT_EQ(path.size(), 22u);
  // 18 moving frames of 0.17 each, then two still frames, then the landing.
  for (int i = 1; i < 18; ++i) {
    EXPECT_NEAR(path[i - 1].z - path[i].z, 0.17, 1e-4) << "moving frame " << i;
  }
  EXPECT_NEAR(path[17].z, 21.6f - kHopLength, 1e-3);
  EXPECT_NEAR(path[17].x, 4.5f, 1e-3);
  EXPECT_EQ(path[18].z, path[17].z);
  EXPECT_EQ(path[20].z, path[17].z);
  const auto peak = std::max_element(
      path.begin(), path.end(), [](const rm::Vector& a, const rm::Vector& b) { return a.y < b.y; });
  EXPECT_NEAR(peak->y, 1.1, 0.01);
  EXPECT_LT(path[0].y, 0.15f);   // just off the ground on the first moving frame
  EXPECT_LT(path[17].y, 0.15f);  // back down on the last

  EXPECT_EQ(hopFrames[19], 21);  // after the 20th update: still in the hop
  EXPECT_EQ(hopFrames[20], 0);   // the 21st update lands
  EXPECT_EQ(Plays("jump.wav"), 1);
  EXPECT_EQ(doubles_.window.GetCaption(), "18.54");
}

TEST_F(PlayTest, HeldArrowStartsTheNextHopOnlyOnceTheFrogIsIdle) {
  std::map<std::int64_t, std::int16_t> hopFrames;  // HopFrame as each frame reads the keys
  Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kReturn});
    if (frame == 1) ParkCreatures();
    hopFrames[frame] = game_.state.HopFrame;
    if (frame == 30) throw StopRun{};
    return Keys({scan::kUp});
  });
  // Frames 1..3 end the hop the loop starts with; the held key cannot start one before.
  EXPECT_EQ(hopFrames[1], 19);
  EXPECT_EQ(hopFrames[3], 21);
  EXPECT_EQ(hopFrames[4], 0);
  EXPECT_EQ(hopFrames[5], 2);
  EXPECT_EQ(hopFrames[25], 0);  // the first hop has landed
  EXPECT_EQ(hopFrames[26], 2);  // and the key held starts the second at once
  EXPECT_EQ(Plays("jump.wav"), 2);
}

// The frog travels along its own -z, which a turn by theta points at -(sin theta, cos theta).
// The turns are whole degrees scaled by 3.14, not pi, so each hop drifts a little sideways.
struct TurnCase {
  const char* name;
  std::int16_t direction;
  double theta;
  float roughDx;
  float roughDz;
};

TEST_F(InPlayTest, EachDirectionTurnsTheFrogAndHopsThatWay) {
  const TurnCase cases[] = {
      {"up toward -z", 8, 0.001 / 180 * 3.14, 0, -kHopLength},
      {"down toward +z", 2, 3.14, 0, kHopLength},
      {"left toward +x", 4, -90.0 / 180 * 3.14, kHopLength, 0},
      {"right toward -x", 6, -270.0 / 180 * 3.14, -kHopLength, 0},
  };
  for (const TurnCase& c : cases) {
    PlaceFrog(0, 0.1f, 18);
    game_.state.HopDirection = c.direction;
    game_.state.HopFrame = 1;
    for (int i = 0; i < 21; ++i) MoveFrog(game_);
    EXPECT_EQ(game_.state.HopFrame, 0) << c.name;
    EXPECT_NEAR(game_.state.FrogPos.x, c.roughDx, 0.01) << c.name;
    EXPECT_NEAR(game_.state.FrogPos.z, 18 + c.roughDz, 0.01) << c.name;
    EXPECT_NEAR(game_.state.FrogPos.x, -kHopLength * std::sin(c.theta), 1e-4) << c.name;
    EXPECT_NEAR(game_.state.FrogPos.z, 18 - kHopLength * std::cos(c.theta), 1e-4) << c.name;
  }
}

TEST_F(InPlayTest, AnyOtherDirectionHopsAlongTheCurrentFacingAndLeavesTheLog) {
  PlaceFrog(0, 0.1f, 18);
  game_.state.HopDirection = 4;  // face +x
  game_.state.HopFrame = 1;
  for (int i = 0; i < 21; ++i) MoveFrog(game_);
  game_.state.RiddenLog = 3;
  game_.state.HopDirection = 5;
  game_.state.HopFrame = 1;
  MoveFrog(game_);
  EXPECT_EQ(game_.state.RiddenLog, kNoLog);
  for (int i = 0; i < 20; ++i) MoveFrog(game_);
  const double theta = -90.0 / 180 * 3.14;
  EXPECT_NEAR(game_.state.FrogPos.x, -2 * kHopLength * std::sin(theta), 1e-4);
  EXPECT_NEAR(game_.state.FrogPos.z, 18 - 2 * kHopLength * std::cos(theta), 1e-4);
}

struct ClampCase {
  const char* name;
  rm::Vector start;
  std::int16_t direction;
  float expected;  // the clamped coordinate after the hop
  char axis;
};

TEST_F(InPlayTest, TheFrogIsHeldOnThePlayfield) {
  const ClampCase cases[] = {
      {"start line, down", {4.5f, 0.1f, 21.6f}, 2, 21.5f, 'z'},
      {"left side", {36, 0.1f, 18}, 4, 37.6f, 'x'},
      {"right side", {-36, 0.1f, 18}, 6, -37.6f, 'x'},
      {"far bank", {20, 0.1f, -68}, 8, -70, 'z'},
  };
  for (const ClampCase& c : cases) {
    PlaceFrog(c.start.x, c.start.y, c.start.z);
    game_.state.HopDirection = c.direction;
    game_.state.HopFrame = 1;
    float highestZ = c.start.z;
    for (int i = 0; i < 21; ++i) {
      MoveFrog(game_);
      highestZ = std::max(highestZ, game_.state.FrogPos.z);
      EXPECT_GE(game_.state.FrogPos.y, 0.1f) << c.name;
    }
    EXPECT_LE(highestZ, 21.6f) << c.name;
    EXPECT_EQ(c.axis == 'x' ? game_.state.FrogPos.x : game_.state.FrogPos.z, c.expected) << c.name;
  }
}

TEST_F(InPlayTest, CelsChangeDuringTheHopAndEndAtRest) {
  World& world = game_.world;
  PlaceFrog(0, 0.1f, 18);
  game_.state.HopDirection = 8;
  game_.state.HopFrame = 1;
  std::vector<int> cels;
  for (int i = 0; i < 21; ++i) {
    MoveFrog(game_);
    ASSERT_EQ(world.FrogFrame->GetVisualCount(), 1);
    const auto shown = world.FrogFrame->GetVisual(0);
    cels.push_back(
        static_cast<int>(std::find(world.FrogMeshes.begin(), world.FrogMeshes.end(), shown) -
                         world.FrogMeshes.begin()));
  }
  // HopFrame 2..19 on the first 18 updates: cel 1 from 2, 2 from 5, 3 from 10, 4 from 15, 0 at 19.
  const std::vector<int> expected = {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 0, 0, 0, 0};
  EXPECT_EQ(cels, expected);
}

TEST_F(InPlayTest, TwoArrowsHeldStartOneHopWithOneJumpSound) {
  const struct {
    std::vector<int> keys;
    std::int16_t direction;
  } cases[] = {
      {{scan::kRight, scan::kUp}, 6},
      {{scan::kLeft, scan::kDown}, 4},
      {{scan::kDown, scan::kUp}, 2},
      {{scan::kUp}, 8},
  };
  for (const auto& c : cases) {
    game_.state.HopFrame = 0;
    doubles_.sound.ClearCalls();
    const platform::KeyState keys = KeysOf(c.keys);
    keyboard_.SetScript([&](std::int64_t) { return keys; });
    ReadKeys(game_, false);
    EXPECT_EQ(game_.state.HopFrame, 1);
    EXPECT_EQ(game_.state.HopDirection, c.direction);
    EXPECT_EQ(Plays("jump.wav"), 1);
    // In mid-hop the arrows do nothing.
    game_.state.HopFrame = 7;
    ReadKeys(game_, false);
    EXPECT_EQ(game_.state.HopFrame, 7);
    EXPECT_EQ(Plays("jump.wav"), 1);
  }
}

}  // namespace
}  // namespace pondix_test
