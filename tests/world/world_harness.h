#pragma once

#include <filesystem>

#include "game/doubles/double_platform.h"
#include "game/game.h"

namespace pondix_test {

// A game on the platform doubles with the frames that start-up makes before the scene is built
// (SceneRoot, CameraGoal, Camera). The program directory holds the art; LoadWorld makes it the
// current directory, and the harness gives the old one back when it goes.
class WorldHarness {
 public:
  explicit WorldHarness(const std::filesystem::path& program_directory);
  ~WorldHarness();
  WorldHarness(const WorldHarness&) = delete;
  WorldHarness& operator=(const WorldHarness&) = delete;

  // SetupLights then LoadWorld, as start-up calls them.
  void Build();

  platform::DoublePlatform doubles_;
  pondix::Game game_;
  pondix::World& world_ = game_.world;
  pondix::GameState& state_ = game_.state;

 private:
  std::filesystem::path previous_directory_;
};

}  // namespace pondix_test
