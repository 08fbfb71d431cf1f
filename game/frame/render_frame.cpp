#include "game/frame/render_frame.h"

#include <stdexcept>

#include "game/scene/rm/direct3drm.h"

namespace pondix {

void RenderFrame(Game& game) {
  ShellState& shell = game.shell;
  if (shell.SkipFrames) return;
  if (!shell.Viewport || !shell.Device || !game.world.SceneRoot) {
    throw std::logic_error("RenderFrame: there is no 3D device to draw with");
  }
  shell.Viewport->Clear(rm::Viewport::kClearTarget | rm::Viewport::kClearZBuffer |
                        rm::Viewport::kClearDirtyRects);
  shell.Viewport->Render(game.world.SceneRoot);
  shell.Device->Update();
}

}  // namespace pondix
