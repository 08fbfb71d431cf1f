// The checksum a replay keeps tells apart game states that differ in anything that steers what
// comes next: besides the positions, the hop's direction, the speeds and where the generator is.
#include <gtest/gtest.h>

#include <functional>

#include "game/doubles/double_platform.h"
#include "game/frame/state_checksum.h"
#include "game/game.h"

namespace {

TEST(StateChecksum, EveryFieldThatSteersPlayCounts) {
  platform::DoublePlatform doubles(PONDIX_BIN_DIR);
  pondix::Game game(doubles.Services());
  const std::uint32_t base = pondix::StateChecksum(game, 0);
  const struct {
    const char* name;
    std::function<void(pondix::GameState&)> change;
    std::uint64_t draws;
  } cases[] = {
      {"the hop's direction", [](pondix::GameState& s) { s.HopDirection = 8; }, 0},
      {"a vehicle's speed", [](pondix::GameState& s) { s.VehicleSpeeds[3] += 0.01; }, 0},
      {"a log's speed", [](pondix::GameState& s) { s.LogSpeeds[8] += 0.01f; }, 0},
      {"one number drawn more", [](pondix::GameState&) {}, 1},
      {"the frog's hop frame", [](pondix::GameState& s) { s.HopFrame = 5; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pondix::Game changed(doubles.Services());
    c.change(changed.state);
    EXPECT_NE(pondix::StateChecksum(changed, c.draws), base);
  }
  EXPECT_EQ(pondix::StateChecksum(pondix::Game(doubles.Services()), 0), base);
}

}  // namespace
