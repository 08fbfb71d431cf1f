/*
 * Wires a game to the platform doubles in two stages, bare frames at construction and the scene in
 * Build, so a viewport can be attached to the camera in between.
 */
#include "tests/world/world_harness.h"

#include "game/scene/lights.h"
#include "game/scene/load_world.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix_test {

WorldHarness::WorldHarness(const std::filesystem::path& program_directory)
    : doubles_(program_directory),
      game_(doubles_.Services()),
      previous_directory_(std::filesystem::current_path()) {
  game_.shell.D3DRM = std::make_shared<rm::Direct3DRM>(doubles_.Services().mesh_reader);
  rm::Direct3DRM& d3drm = *game_.shell.D3DRM;
  world_.SceneRoot = d3drm.CreateFrame(nullptr);
  world_.CameraGoal = d3drm.CreateFrame(world_.SceneRoot);
  world_.Camera = d3drm.CreateFrame(world_.SceneRoot);
}

WorldHarness::~WorldHarness() {
  // The error_code overload keeps a failed restore from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_directory_, ignored);
}

void WorldHarness::Build() {
  pondix::SetupLights(game_);
  pondix::LoadWorld(game_);
}

}  // namespace pondix_test
