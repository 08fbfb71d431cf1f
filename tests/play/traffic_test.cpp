// Road traffic: start places, wrap points, squashing, horns and speeds.
#include "game/play/traffic.h"

#include <gtest/gtest.h>

#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;
namespace scan = platform::scan;

// Indexed by vehicle number, one speed for each lane: 0 and 1 share z -9, 2 to 4 share -2, 5 and 6
// share 13, and 7 to 9 share 6.
constexpr std::array<double, kVehicleCount> kStartSpeeds = {0.4,  0.4,  0.32, 0.32, 0.32,
                                                            0.41, 0.41, 0.33, 0.33, 0.33};

class TrafficTest : public InPlayTest {
 protected:
  // Stops every vehicle and puts it far down its lane, except `vehicle`, which stands at x.
  void OnlyVehicleAt(int vehicle, float x) {
    for (int i = 0; i < kVehicleCount; ++i) {
      // Each vehicle keeps the z it has, so it stays in its own lane. At -55 the others are short
      // of the wrap at -60 and too far off to squash or honk at the frogs placed in these tests.
      const float z = game_.world.VehicleFrames[i]->GetPosition(nullptr).z;
      game_.world.VehicleFrames[i]->SetPosition(nullptr, i == vehicle ? x : -55.0f, 0, z);
      game_.state.VehicleSpeeds[i] = 0;
    }
  }
  // Both horn files are added up, so the tests do not depend on which horn a vehicle uses.
  int Honks() const { return Plays("honk1.wav") + Plays("honk2.wav"); }
};

TEST_F(TrafficTest, ResetPutsEveryVehicleAtItsStartWithItsSpeed) {
  const rm::Vector starts[kVehicleCount] = {{60, 0, -9}, {35, 0, -9}, {60, 0, -2}, {35, 0, -2},
                                            {15, 0, -2}, {60, 0, 13}, {30, 0, 13}, {60, 0, 6},
                                            {40, 0, 6},  {10, 0, 6}};
  // Moves the vehicles off their starts and zeroes their speeds first, so the reset has something
  // to restore.
  OnlyVehicleAt(0, 0);
  ResetTraffic(game_);
  for (int i = 0; i < kVehicleCount; ++i) {
    EXPECT_EQ(game_.world.VehicleFrames[i]->GetPosition(nullptr), starts[i]) << i;
    EXPECT_EQ(game_.state.VehicleSpeeds[i], kStartSpeeds[i]) << i;
  }
}

// A wrap puts the vehicle exactly on the opposite edge and drops the overshoot: vehicle 0 goes
// from 59.9 to 60.3 and then to -60, not -59.7. Vehicles 0 to 4 drive toward +x, 5 to 9 toward -x.
TEST_F(TrafficTest, VehiclesDriveTheirWayAndWrapAtTheSides) {
  const struct {
    int vehicle;
    float x;  // before the move
    float expectedX;
  } cases[] = {
      {7, -59.87f, 60},      // lane 6 toward -x: at -60.2 after its move, back to 60
      {5, -59.5f, -59.91f},  // not yet beyond -60
      {0, 59.9f, -60},       // lane -9 toward +x: beyond 60, back to -60
      {4, 10, 10.32f},
  };
  for (const auto& c : cases) {
    ResetTraffic(game_);
    const float z = game_.world.VehicleFrames[c.vehicle]->GetPosition(nullptr).z;
    game_.world.VehicleFrames[c.vehicle]->SetPosition(nullptr, c.x, 0, z);
    MoveTraffic(game_);
    const rm::Vector now = game_.world.VehicleFrames[c.vehicle]->GetPosition(nullptr);
    EXPECT_NEAR(now.x, c.expectedX, 1e-4) << c.vehicle;
    EXPECT_NEAR(now.z, z, 1e-4) << c.vehicle;
    // The position read keeps the value before the wrap.
    EXPECT_NEAR(game_.state.VehiclePos[c.vehicle].x,
                c.x + (c.vehicle < 5 ? 1 : -1) * kStartSpeeds[c.vehicle], 1e-4);
  }
}

struct SquashCase {
  const char* name;
  float frogX;
  float frogZ;
  bool killed;
};

TEST_F(TrafficTest, AVehicleSquashesAFrogWithinReachOfItsProbe) {
  // Vehicle 8 stands at x 10 in the lane at z 6: its probe is (10, 6).
  const SquashCase cases[] = {
      {"3.5 ahead", 13.5f, 6, true},
      {"3.6 ahead", 13.6f, 6, false},
      {"3.5 behind", 6.5f, 6, true},
      {"1.9 beside the lane", 10, 7.9f, true},
      {"2.0 beside the lane", 10, 8.0f, false},
  };
  for (const SquashCase& c : cases) {
    // The probe takes 10.5 down to 10, and the cases depend on it: measured from 10.5, the frog at
    // 13.6 would be only 3.1 away and be squashed, and the one at 6.5 would be 4 away and escape.
    OnlyVehicleAt(8, 10.5f);
    PlaceFrog(c.frogX, 0.1f, c.frogZ);
    // Read in every case, since energy lost in one case is not given back before the next. A
    // squash costs 10 and returns the frog to the start line at z 21.6 within the same MoveTraffic
    // call.
    const std::int32_t energy = game_.state.Energy;
    MoveTraffic(game_);
    EXPECT_EQ(game_.state.Energy, c.killed ? energy - 10 : energy) << c.name;
    EXPECT_EQ(game_.state.FrogPos.z, c.killed ? 21.6f : c.frogZ) << c.name;
  }
  EXPECT_EQ(Plays("splat.wav"), 3);
}

TEST_F(TrafficTest, InDebugModeVehiclesPassThroughButStillHonk) {
  game_.state.DebugDisplay = kTrue;
  OnlyVehicleAt(8, 10);
  PlaceFrog(10, 0.1f, 6);
  MoveTraffic(game_);
  MoveTraffic(game_);
  EXPECT_EQ(game_.state.Energy, 100);
  EXPECT_EQ(Honks(), 2);  // a horn on every frame the vehicle is close
  EXPECT_EQ(Plays("splat.wav"), 0);
}

TEST_F(TrafficTest, HornSoundsWithinEightAndStartsOver) {
  const struct {
    float frogX;
    bool honks;
  } cases[] = {{17.5f, true}, {18.0f, false}, {13.7f, true}};
  for (const auto& c : cases) {
    doubles_.sound.ClearCalls();
    OnlyVehicleAt(8, 10);
    PlaceFrog(c.frogX, 0.1f, 6);
    MoveTraffic(game_);
    EXPECT_EQ(Honks(), c.honks ? 1 : 0) << c.frogX;
    EXPECT_EQ(game_.state.Energy, 100) << c.frogX;
  }
  // Started over: stopped and rewound before it plays.
  const auto& calls = doubles_.sound.Calls();
  // Fatal on purpose: with fewer than three calls, size() - 3 below would wrap around and index
  // far outside the list.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3].operation, "Stop");
  EXPECT_EQ(calls[calls.size() - 2].operation, "SetCurrentPosition");
  EXPECT_EQ(calls.back().operation, "Play");
  EXPECT_EQ(calls.back().value, 0);  // once, not looping
}

TEST_F(TrafficTest, DuringASquashNoVehicleKillsOrHonks) {
  game_.state.Squashing = kTrue;
  OnlyVehicleAt(8, 10);
  PlaceFrog(10, 0.1f, 6);
  MoveTraffic(game_);
  EXPECT_EQ(game_.state.Energy, 100);
  EXPECT_EQ(Honks(), 0);
}

TEST_F(TrafficTest, RaiseSpeedsMakesVehiclesAndLogsFaster) {
  const auto vehicles = game_.state.VehicleSpeeds;
  const auto logs = game_.state.LogSpeeds;
  RaiseSpeeds(game_);
  for (int i = 0; i < kVehicleCount; ++i) {
    EXPECT_DOUBLE_EQ(game_.state.VehicleSpeeds[i], vehicles[i] + 0.02);
  }
  for (int i = 0; i < kLogCount; ++i) {
    // Log speeds are singles, so the sum is made in double and then narrowed before the
    // comparison; vehicle speeds are doubles and need no cast.
    EXPECT_FLOAT_EQ(game_.state.LogSpeeds[i], static_cast<float>(logs[i] + 0.002));
  }
}

// Uses PlayTest, not InPlayTest, because Run does the start-up itself. Each apple scores 10 and
// adds 0.02 to every vehicle, so three give a score of 30 and turn 0.4 into 0.46; the menu must
// bring back 0.4.
TEST_F(PlayTest, ThreeApplesSpeedTheTrafficUpAndTheMenuSlowsItDown) {
  std::array<double, kVehicleCount> inPlay{};
  std::array<double, kVehicleCount> inMenu{};
  int apples = 0;
  const bool ended = Run([&](std::int64_t frame) {
    if (frame == 0) return Keys({scan::kReturn});
    if (frame == 1) ParkCreatures();
    // Each time the frog is idle, put it on the apple: MoveFrog scores it this frame.
    if (apples < 3 && game_.state.HopFrame == 0) {
      const rm::Vector at = game_.world.AppleFrame->GetPosition(nullptr);
      PlaceFrog(at.x, 0.1f, at.z);
      ++apples;
      return Keys();
    }
    if (apples == 3 && game_.state.HopFrame == 0 && game_.state.Score == 30) {
      inPlay = game_.state.VehicleSpeeds;
      return Keys({scan::kEscape});
    }
    // The game is still in its menu when the first frame is read, so the frame number tells the
    // return to the menu from the start.
    if (game_.state.GameMode == kModeMenu && frame > 1) {
      inMenu = game_.state.VehicleSpeeds;
      throw StopRun{};
    }
    return Keys();
  });
  EXPECT_FALSE(ended);
  EXPECT_EQ(game_.state.Score, 30);
  for (int i = 0; i < kVehicleCount; ++i) {
    EXPECT_NEAR(inPlay[i], kStartSpeeds[i] + 0.06, 1e-9) << i;
    EXPECT_EQ(inMenu[i], kStartSpeeds[i]) << i;
  }
}

}  // namespace
}  // namespace pondix_test
