#pragma once

#include "game/scene/rm/renderer.h"
#include "game/scene/rm/scene_walk.h"

namespace rm {

// Draws nothing: walks the scene as a drawing device would and counts what it would draw.
class HeadlessRenderer : public Renderer {
 public:
  bool Headless() const override { return true; }
  void Clear(const ViewSetup&, int, const Color&) override {}
  void Render(const ViewSetup& view, const DrawSettings& settings, const Frame& root,
              RenderStats& stats) override;
  void Flush() override {}
  void Present() override {}
  std::vector<std::uint8_t> ReadPixels(int, int) const override { return {}; }

 private:
  SceneWalk walk_;
};

}  // namespace rm
