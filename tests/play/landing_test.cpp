// Landing at the end of a hop, riding a log, the apple and the hedge.
#include <gtest/gtest.h>

#include "game/play/frog.h"
#include "game/play/river.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;

// One landing spot along z. Each is tried at x 10, so z alone decides whether the frog drowns.
struct WaterCase {
  float z;
  bool drowns;
};

TEST_F(InPlayTest, LandingInOpenWaterDrownsWithTheBandEdgesIncluded) {
  // The wet band runs from -35 to -62 with both ends included, so each end is paired with a spot
  // 0.1 outside it. The last spot, -33.4, is where a drowned frog is put back, so it has to be dry
  // itself.
  const WaterCase cases[] = {{-35.0f, true},  {-62.0f, true},  {-48.0f, true},
                             {-34.9f, false}, {-62.1f, false}, {-33.4f, false}};
  for (const WaterCase& c : cases) {
    // Energy and splashes add up over the cases (100 falls to 70 after the three drownings), so
    // each case compares with values taken just before its own landing.
    const std::int32_t energy = game_.state.Energy;
    const int splashes = Plays("splash.wav");
    LandAt(10, c.z);  // the logs stand at x 0, out of reach
    EXPECT_EQ(game_.state.HopFrame, 0) << c.z;
    EXPECT_EQ(game_.state.RiddenLog, kNoLog) << c.z;
    if (c.drowns) {
      EXPECT_EQ(Plays("splash.wav"), splashes + 1) << c.z;
      EXPECT_EQ(game_.state.Energy, energy - 10) << c.z;
      EXPECT_EQ(game_.state.FrogPos.x, 4.5f) << c.z;
      EXPECT_EQ(game_.state.FrogPos.z, -33.4f) << c.z;
    } else {
      EXPECT_EQ(Plays("splash.wav"), splashes) << c.z;
      EXPECT_EQ(game_.state.Energy, energy) << c.z;
      EXPECT_EQ(game_.state.FrogPos.z, c.z) << c.z;
    }
  }
}

TEST_F(InPlayTest, LandingRidesTheLowestLogInReach) {
  World& world = game_.world;
  // Logs 5 and 2 both under the frog: the lower index wins. Then log 5 alone.
  world.LogFrames[2]->SetPosition(nullptr, 10, -0.5f, -42.6f);
  // Z -42.6 lies inside the wet band, so without a log in reach this landing would drown the frog.
  // The missing splash checked at the end covers both landings.
  world.LogFrames[5]->SetPosition(nullptr, 11, -0.5f, -42.6f);
  LandAt(10, -42.6f);
  EXPECT_EQ(game_.state.RiddenLog, 2);

  // Thirty units from the landing spot, log 2 is out of reach and log 5, one unit away, takes the
  // frog.
  world.LogFrames[2]->SetPosition(nullptr, -20, -0.5f, -42.6f);
  LandAt(10, -42.6f);
  EXPECT_EQ(game_.state.RiddenLog, 5);
  EXPECT_EQ(Plays("splash.wav"), 0);
  EXPECT_EQ(game_.state.Energy, 100);
}

struct RideCase {
  int log;
  // Multiplies both the starting x and the expected drift, so one body covers both sides: log 3
  // goes toward -x, log 4 toward +x.
  float sign;  // the way the log drifts
};

TEST_F(InPlayTest, RiddenLogCarriesTheFrogUntilItDrownsOffTheSide) {
  for (const RideCase& c : {RideCase{3, -1}, RideCase{4, +1}}) {
    World& world = game_.world;
    GameState& state = game_.state;
    const float logZ = world.LogFrames[c.log]->GetPosition(nullptr).z;
    // Starting at 38, four units short of the limit at 42, keeps the ride short.
    world.LogFrames[c.log]->SetPosition(nullptr, 38 * c.sign, -0.5f, logZ);
    LandAt(38 * c.sign, logZ);
    ASSERT_EQ(state.RiddenLog, c.log);

    const std::int32_t energy = state.Energy;
    const float offset = state.FrogPos.x - world.LogFrames[c.log]->GetPosition(nullptr).x;
    int frames = 0;
    // The cap of 100 frames ends the loop if the frog is never dropped; the energy check below
    // then fails instead of the test hanging.
    while (state.RiddenLog == c.log && frames < 100) {
      const float before = state.FrogPos.x;
      MoveLogs(game_);
      MoveFrog(game_);
      ++frames;
      // On the drowning frame the frog has already been put back before the river, so its change
      // in x is no longer one step of the log.
      if (state.RiddenLog != c.log) break;
      EXPECT_NEAR(state.FrogPos.x - before, c.sign * state.LogSpeeds[c.log], 1e-4);
      const float logX = world.LogFrames[c.log]->GetPosition(nullptr).x;
      // The product is positive while the log is on the side it started from: log 3 at -38 gives
      // 38. After the wrap its x has the other sign and the product turns negative.
      if (logX * c.sign > 0) {  // until the log wraps round, the frog keeps its place on it
        EXPECT_NEAR(state.FrogPos.x - logX, offset, 1e-3);
      }
    }
    // Carried beyond x 42 on either side, the frog drowned and came back before the river.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(state.Energy, energy - 10) << c.log;
    EXPECT_EQ(state.FrogPos.z, -33.4f) << c.log;
    EXPECT_EQ(state.RiddenLog, kNoLog);
  }
}

TEST_F(InPlayTest, TheRiddenLogDoesNotRollTheOthersDo) {
  game_.state.AnimAngle = 90;
  game_.state.RiddenLog = 3;
  std::array<rm::Vector, kLogCount> upBefore;
  for (int i = 0; i < kLogCount; ++i) {
    rm::Vector direction;
    game_.world.LogFrames[i]->GetOrientation(nullptr, direction, upBefore[i]);
  }
  for (int frame = 0; frame < 5; ++frame) MoveLogs(game_);
  for (int i = 0; i < kLogCount; ++i) {
    rm::Vector direction, up;
    game_.world.LogFrames[i]->GetOrientation(nullptr, direction, up);
    if (i == 3) {
      // Exact equality, since the ridden log's orientation must not be touched at all.
      EXPECT_EQ(up, upBefore[i]);
    } else {
      EXPECT_GT(std::abs(up.z - upBefore[i].z), 0.05f) << "log " << i;
    }
  }
}

TEST_F(InPlayTest, ApplesScoreMoveTheMarkerAndPutTheFrogBackFaster) {
  World& world = game_.world;
  GameState& state = game_.state;
  const rm::Vector marker = world.ScoreMarker->GetPosition(nullptr);
  const double speed = state.VehicleSpeeds[0];
  for (int apple = 1; apple <= 5; ++apple) {
    // Read afresh each round, so the test does not depend on where the next apple lies.
    const rm::Vector at = world.AppleFrame->GetPosition(nullptr);
    PlaceFrog(at.x, 0.1f, at.z);
    MoveFrog(game_);
    EXPECT_EQ(state.Score, 10 * apple);
    // Frame 22 is past the moving part of a hop, so the next update only lands the frog. That
    // second update brings HopFrame back to 0 before the next round.
    EXPECT_EQ(state.HopFrame, 22);
    EXPECT_EQ(state.FrogPos.z, 21.6f);
    EXPECT_NEAR(world.ScoreMarker->GetPosition(nullptr).x, marker.x + 0.29 * apple, 1e-5);
    EXPECT_NEAR(state.VehicleSpeeds[0], speed + 0.02 * apple, 1e-9);
    MoveFrog(game_);  // lands at once on the start line
    EXPECT_EQ(state.HopFrame, 0);
  }
  EXPECT_EQ(Plays("croak.wav"), 5);

  // In the menu the apple scores nothing.
  state.GameMode = kModeMenu;
  const rm::Vector at = world.AppleFrame->GetPosition(nullptr);
  PlaceFrog(at.x, 0.1f, at.z);
  MoveFrog(game_);
  EXPECT_EQ(state.Score, 50);
}

TEST_F(InPlayTest, ABushKillsInMidHopButAGapNever) {
  GameState& state = game_.state;
  int gap = -1;
  int bush = -1;
  // Finds the first gap and the first bush from index 1 on. An index left at -1 would give x 40 in
  // the formula below, so the asserts stop the test first.
  for (int i = 1; i < kBushCount; ++i) {
    if (state.BushGap[i] && gap < 0) gap = i;
    if (!state.BushGap[i] && bush < 0) bush = i;
  }
  ASSERT_GE(gap, 0);
  ASSERT_GE(bush, 0);

  // Through a gap the frog hops on unharmed.
  PlaceFrog(34.0f - 6 * gap, 0.1f, -23.0f);
  state.HopDirection = 8;
  state.HopFrame = 1;
  for (int i = 0; i < 21; ++i) MoveFrog(game_);
  EXPECT_EQ(state.Energy, 100);
  // A full hop of 18 steps of 0.17 ends near -23 - 3.06 = -26.06, so passing -25.5 shows the frog
  // was not stopped.
  EXPECT_LT(state.FrogPos.z, -25.5f);

  // Hopping into a bush kills as soon as it is within reach, in the air.
  PlaceFrog(34.0f - 6 * bush, 0.1f, -20.0f);
  // HopDirection is still 8 from the hop through the gap, so this hop also heads toward -z.
  state.HopFrame = 1;
  int updates = 0;
  while (state.Energy == 100 && updates < 21) {
    MoveFrog(game_);
    ++updates;
  }
  EXPECT_EQ(state.Energy, 90);
  // A hop moves during its first 18 updates, so a count below 19 means the hit came before the
  // still frames.
  EXPECT_LT(updates, 19);  // still moving when it hit the hedge
  // The hedge sends the frog back to the start line, unlike drowning, which returns it to -33.4.
  EXPECT_EQ(state.FrogPos.z, 21.6f);
  EXPECT_EQ(state.HopFrame, 0);
}

TEST_F(InPlayTest, DebugDisplayShowsTheFrogInTheCaption) {
  const struct {
    const char* separator;
    const char* caption;
  } cases[] = {{".", "4.5  18.25"}, {",", "4,5  18,25"}};
  for (const auto& c : cases) {
    game_.shell.DecimalSeparator = c.separator;
    game_.state.DebugDisplay = kFalse;
    PlaceFrog(4.5f, 0.1f, 18.25f);
    // With the display off, an update must add no caption at all, so the number of captions is
    // compared rather than the text.
    const std::size_t captions = doubles_.window.Captions().size();
    MoveFrog(game_);
    EXPECT_EQ(doubles_.window.Captions().size(), captions) << c.separator;
    game_.state.DebugDisplay = kTrue;
    MoveFrog(game_);
    EXPECT_EQ(doubles_.window.GetCaption(), c.caption);
  }
}

}  // namespace
}  // namespace pondix_test
