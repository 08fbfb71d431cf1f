#pragma once

#include <memory>
#include <vector>

#include "game/scene/rm/renderer.h"

namespace pondix::web {

// Draws on the browser's animation frames, not when the game asks: the game's Clear and Render
// calls are kept until its Update, and the latest frame so kept is drawn by the renderer inside at
// the next animation frame, whatever the display's refresh rate. The game's rules step on their
// own clock meanwhile; between two steps its scene does not change, so the frame drawn is the one
// the game asked for. A frame is drawn once; a hidden page draws nothing.
class AnimationFrameRenderer : public rm::Renderer {
 public:
  explicit AnimationFrameRenderer(std::unique_ptr<rm::Renderer> drawing);
  ~AnimationFrameRenderer() override;

  bool Headless() const override { return false; }
  bool ShowsOnItsOwnFrames() const override { return true; }
  void Clear(const rm::ViewSetup& view, int flags, const rm::Color& background) override;
  void Render(const rm::ViewSetup& view, const rm::DrawSettings& settings, const rm::Frame& root,
              rm::RenderStats& stats) override;
  // Nothing is drawn before the animation frame: nothing to start.
  void Flush() override {}
  void Present() override;
  std::vector<std::uint8_t> ReadPixels(int width, int height) const override;

  // Draws the latest finished frame unless it was drawn already. Returns false when nothing was
  // drawn.
  bool DrawPending();

 private:
  // One Clear or Render of the game, kept to be made at the animation frame.
  struct Step {
    bool render = false;
    rm::ViewSetup view;
    int flags = 0;
    rm::Color background;
    rm::DrawSettings settings;
    const rm::Frame* root = nullptr;
    rm::RenderStats* stats = nullptr;
  };

  std::unique_ptr<rm::Renderer> drawing_;
  std::vector<Step> building_;  // since the last Present
  std::vector<Step> finished_;  // the last frame presented by the game
  bool drawn_ = true;
  // Tells the animation frame loop that this renderer is gone.
  std::shared_ptr<AnimationFrameRenderer*> self_;
};

}  // namespace pondix::web
