// The chasing bee and the fly.
#include <gtest/gtest.h>

#include <cmath>

#include "game/play/bee_and_fly.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;

// Sets up one scene at a time, calls MoveBee or MoveFly directly and reads the result back from
// game_.state and the world's frames; one call stands for one frame of play. Where a case places
// the frog, it does so first, because BeeBeside and FlyOnFrog read FrogPos to put the creature in
// reach. The cases of a table share one game, so energy, marker and sound counts are compared with
// values taken just before the call. A sting runs the whole death inside MoveBee, so several
// frames may be drawn before that call returns.
class BeeTest : public InPlayTest {
 protected:
  // Puts the bee so that its 0.04 toward the frog ends `dx` from it along x.
  void BeeBeside(float dx) {
    // With the frog at x 5 and dx 0.5 the bee starts at 5.54 and, after its step of 0.04, is
    // judged at 5.5.
    const rm::Vector frog = game_.state.FrogPos;
    game_.world.BeeFrame->SetPosition(nullptr, frog.x + dx + 0.04f, 0.5f, frog.z);
  }
  bool Stung(std::int32_t energyBefore) const { return game_.state.Energy < energyBefore; }
};

TEST_F(BeeTest, StingsOnlyStrictlyWithinPointEight) {
  const struct {
    float dx;
    bool stings;
  } cases[] = {{0.0f, true}, {0.5f, true}, {0.79f, true}, {0.8f, false}, {1.2f, false}};
  for (const auto& c : cases) {
    PlaceFrog(5, 0.1f, 18);
    BeeBeside(c.dx);
    game_.state.AnimAngle = 0;
    // Taken anew for each case, since the three stings before the 0.8 case have already lowered
    // it.
    const std::int32_t energy = game_.state.Energy;
    MoveBee(game_);
    // A sting sends the bee back to a random starting place, so its position can be compared only
    // where it missed.
    if (!c.stings) {
      ASSERT_NEAR(game_.state.BeePos.x, 5 + c.dx, 1e-5) << "the bee is not where the case needs it";
    }
    EXPECT_EQ(Stung(energy), c.stings) << c.dx;
  }
}

TEST_F(BeeTest, PassesThroughHarmlessly) {
  const struct {
    const char* name;
    void (*arrange)(GameState&);
  } cases[] = {
      {"in the menu", [](GameState& s) { s.GameMode = kModeMenu; }},
      {"at energy 0", [](GameState& s) { s.Energy = 0; }},
      {"in debug mode", [](GameState& s) { s.DebugDisplay = kTrue; }},
      {"while a drowned frog sinks", [](GameState& s) { s.Sinking = kTrue; }},
  };
  for (const auto& c : cases) {
    // Each arrangement changes a mode, a flag or the energy; putting the whole state back keeps
    // one reason for harmlessness from hiding the next.
    GameState saved = game_.state;
    c.arrange(game_.state);
    PlaceFrog(5, 0.1f, 18);
    BeeBeside(0.2f);
    const std::int32_t energy = game_.state.Energy;
    MoveBee(game_);
    EXPECT_EQ(game_.state.Energy, energy) << c.name;
    // From 5.24 the bee still flies its 0.04 to 5.2: it goes on chasing, and is not placed again
    // as after a sting.
    EXPECT_NEAR(game_.state.BeePos.x, 5.2f, 1e-5) << c.name;
    game_.state = saved;
  }
}

TEST_F(BeeTest, ASting) {
  const struct {
    const char* name;
    float z;
    std::int16_t ridden;
    float respawnZ;
    int splats;
    float draw;  // the random number that places the bee again
  } cases[] = {
      {"on log 2 drowns", -42.6f, 2, -33.4f, 0, 0.25f},
      {"on the road squashes", 6, kNoLog, 21.6f, 1, 0.9f},
      {"past the road respawns", -20, kNoLog, 21.6f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    // Keep the traffic away from the frog on the road.
    for (const auto& vehicle : game_.world.VehicleFrames) {
      const rm::Vector at = vehicle->GetPosition(nullptr);
      vehicle->SetPosition(nullptr, -55, 0, at.z);
    }
    // The squash draws many frames inside MoveBee, and moving vehicles could drive back to the
    // frog meanwhile.
    game_.state.VehicleSpeeds.fill(0);
    if (c.ridden != kNoLog) game_.world.LogFrames[c.ridden]->SetPosition(nullptr, 5, -0.5f, c.z);
    PlaceFrog(5, 0.1f, c.z);
    game_.state.RiddenLog = c.ridden;
    BeeBeside(0.2f);
    const std::int32_t energy = game_.state.Energy;
    const int splats = Plays("splat.wav");
    const std::uint64_t frames = FramesRendered();
    // Must be queued before MoveBee, which draws it while handling the sting; 0.25 puts the bee at
    // x -7.5, 0.9 at x 12.
    doubles_.random.Queue(c.draw);
    MoveBee(game_);
    EXPECT_EQ(game_.state.Energy, energy - 10) << c.name;
    EXPECT_EQ(game_.state.FrogPos.z, c.respawnZ) << c.name;
    EXPECT_EQ(Plays("splat.wav") - splats, c.splats) << c.name;
    EXPECT_EQ(game_.state.RiddenLog, kNoLog) << c.name;
    // The bee starts again from (draw x 30 - 15, 0.5, -15), between the road and the hedge, and
    // from there flies 0.04 a frame toward the frog while the death plays.
    const rm::Vector bee = game_.world.BeeFrame->GetPosition(nullptr);
    const double flown = 0.04 * static_cast<double>(FramesRendered() - frames);
    // The distance from the starting place equals the path flown only because the bee flies nearly
    // straight. With no frame drawn it is 0, so the bee must stand on the starting place itself.
    EXPECT_NEAR(std::hypot(bee.x - (c.draw * 30 - 15), bee.z + 15), flown, 1e-3) << c.name;
    if (flown == 0) {
      EXPECT_EQ(bee.y, 0.5f) << c.name;
    }
    ParkCreatures();
  }
}

TEST_F(BeeTest, WingsChangeEverySecondFrame) {
  std::vector<MeshPtr> shown;
  for (int frame = 0; frame < 6; ++frame) {
    MoveBee(game_);
    ASSERT_EQ(game_.world.BeeFrame->GetVisualCount(), 1);
    shown.push_back(game_.world.BeeFrame->GetVisual(0));
  }
  const auto& cels = game_.world.BeeMeshes;
  // Each cel lasts two calls, but the first call here falls on the second half of a pair, so cel 1
  // shows once before the pairs begin.
  EXPECT_EQ(shown, (std::vector<MeshPtr>{cels[1], cels[0], cels[0], cels[1], cels[1], cels[0]}));
  ASSERT_EQ(game_.world.AppleBee->GetVisualCount(), 1);
  // The bee at the apple shows the same cel as the chasing bee did in the sixth frame.
  EXPECT_EQ(game_.world.AppleBee->GetVisual(0), cels[0]);
}

class FlyTest : public InPlayTest {
 protected:
  // The fly back on the field, right on the frog, not due to turn.
  void FlyOnFrog() {
    GameState& state = game_.state;
    state.FlyAway = kFalse;
    state.FlyAwayClock = 0;
    // At 0 the next MoveFly would turn the fly at once, and a turn is otherwise due only after 399
    // frames; 10 is clear of both.
    state.FlyTurnClock = 10;
    game_.world.FlyFrame->SetPosition(nullptr, state.FrogPos.x, 0.3f, state.FrogPos.z);
  }
};

TEST_F(FlyTest, EatenForTenEnergyUpToAHundred) {
  const struct {
    std::int32_t energy;
    std::int32_t expected;
    float markerMove;
  } cases[] = {{90, 100, 0.16f}, {100, 100, 0}, {40, 50, 0.16f}};
  for (const auto& c : cases) {
    PlaceFrog(5, 0.1f, 18);
    FlyOnFrog();
    game_.state.Energy = c.energy;
    // Energy is written directly without moving the marker, so only the marker's shift means
    // anything: 0.16 for 10 energy gained, none when already at 100.
    const float marker = game_.world.EnergyMarker->GetPosition(nullptr).x;
    const int croaks = Plays("croak.wav");
    MoveFly(game_);
    EXPECT_EQ(game_.state.Energy, c.expected) << c.energy;
    EXPECT_NEAR(game_.world.EnergyMarker->GetPosition(nullptr).x - marker, c.markerMove, 1e-6);
    // At full energy the fly is still eaten: the croak sounds and the fly leaves although nothing
    // is gained.
    EXPECT_EQ(Plays("croak.wav"), croaks + 1) << c.energy;
    EXPECT_TRUE(game_.state.FlyAway) << c.energy;
    EXPECT_LT(game_.state.FlyPos.y, -50) << c.energy;
  }
}

TEST_F(FlyTest, NotEatenInTheMenu) {
  game_.state.GameMode = kModeMenu;
  FlyOnFrog();
  MoveFly(game_);
  EXPECT_FALSE(game_.state.FlyAway);
  EXPECT_EQ(Plays("croak.wav"), 0);
}

TEST_F(FlyTest, StaysAwayForExactly801Frames) {
  PlaceFrog(5, 0.1f, 18);
  FlyOnFrog();
  MoveFly(game_);
  ASSERT_TRUE(game_.state.FlyAway);
  PlaceFrog(-30, 0.1f, 18);  // out of the fly's way once it is back
  // The call that ate the fly is not counted. Calls 1 to 800 must leave it away, and call 801
  // brings it back and clears the clock.
  for (int frame = 1; frame <= 800; ++frame) {
    MoveFly(game_);
    ASSERT_TRUE(game_.state.FlyAway) << frame;
    ASSERT_LT(game_.world.FlyFrame->GetPosition(nullptr).y, -99) << frame;
  }
  MoveFly(game_);
  EXPECT_FALSE(game_.state.FlyAway);
  EXPECT_EQ(game_.state.FlyAwayClock, 0);
  const float y = game_.world.FlyFrame->GetPosition(nullptr).y;
  // The height on return may vary, so the test accepts a band of one sixth either side of 0.3,
  // about 0.133 to 0.467.
  EXPECT_GE(y, 0.3f - 1.0f / 6);
  EXPECT_LE(y, 0.3f + 1.0f / 6);
}

TEST_F(FlyTest, FirstCallTurnsAtRandomThenSteersEvery399Frames) {
  GameState& state = game_.state;
  state.FlyTurnClock = 0;
  state.FlyToggle = kFalse;
  MoveFly(game_);
  EXPECT_TRUE(state.FlyToggle);
  EXPECT_EQ(state.FlyTurnClock, 1.0);
  // These 398 calls must pass without a turn. A turn one frame early would show in the check after
  // the loop, one a frame late in the check after the next call.
  for (int frame = 1; frame < 399; ++frame) MoveFly(game_);
  EXPECT_TRUE(state.FlyToggle);
  MoveFly(game_);  // the 399th frame after the turn: back toward the middle of the field
  EXPECT_FALSE(state.FlyToggle);
  EXPECT_EQ(state.FlyTurnClock, 1.0);
}

}  // namespace
}  // namespace pondix_test
