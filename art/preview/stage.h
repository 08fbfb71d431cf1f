#pragma once

#include <memory>
#include <string>

#include "game/scene/rm/direct3drm.h"

namespace preview {

// A small scene lit as the game lights its world, with a camera to look through.
struct Stage {
  rm::Direct3DRM& d3d;
  std::shared_ptr<rm::Frame> root;
  std::shared_ptr<rm::Frame> camera;
  float front = 0.5f;  // front clipping distance; small models are framed closer than the game's

  explicit Stage(rm::Direct3DRM& d3d);

  // Loads a mesh file scaled as the game scales it, shown at a new frame under parent.
  std::shared_ptr<rm::Frame> Show(const std::string& file, rm::Vector scale,
                                  const std::shared_ptr<rm::Frame>& parent, rm::Vector at);
  // Puts the camera at eye looking at target (world axes).
  void Look(rm::Vector eye, rm::Vector target);
  // Frames a single model: the camera looks at its box from the direction given (any length).
  void Frame(const std::shared_ptr<rm::Frame>& model, rm::Vector from);
};

// The whole playfield roughly as the game builds it, for the scene shots.
void BuildWorld(Stage& stage, rm::Vector frog_at);

}  // namespace preview
