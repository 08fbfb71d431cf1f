#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "game/scene/rm/direct3drm.h"

// A scene of the size the game draws: a textured ground, 40 meshes of a few hundred triangles
// each (some textured, some see-through) shown by 60 frames, two lights, a camera above.
struct BenchScene {
  std::shared_ptr<rm::Frame> root;
  std::shared_ptr<rm::Frame> camera;
  std::vector<std::shared_ptr<rm::Frame>> movers;  // turned a little every frame
  int mesh_count = 0;
  int triangle_count = 0;
};

// Writes the scene's .x and .bmp files into folder and builds the scene from them.
BenchScene BuildBenchScene(rm::Direct3DRM& d3drm, const std::filesystem::path& folder);
