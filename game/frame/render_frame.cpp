#include "game/frame/render_frame.h"

#include <stdexcept>

#include "game/frame/frame_steps.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix {

void RenderFrame(Game& game) {
  ShellState& shell = game.shell;
  shell.FramePending = false;
  if (shell.SkipFrames) return;
  if (!shell.Viewport || !shell.Device || !game.world.SceneRoot) {
    throw std::logic_error("RenderFrame: there is no 3D device to draw with");
  }
  const TimedStep step(game, "RenderFrame");
  shell.Viewport->Clear(rm::Viewport::kClearTarget | rm::Viewport::kClearZBuffer |
                        rm::Viewport::kClearDirtyRects);
  shell.Viewport->Render(game.world.SceneRoot);
  const TimedStep update(game, "Device Update");
  shell.Device->Update();
}

void ShowPendingFrame(Game& game) {
  if (game.shell.FramePending) RenderFrame(game);
}

}  // namespace pondix
