#include "game/frame/render_frame.h"

#include <stdexcept>

#include "game/frame/frame_steps.h"
#include "game/frame/show_time.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix {
namespace {

// Waits, once the frame is drawing, until half the frame wait has passed since WaitFrame
// returned, so that frames reach the screen evenly spaced: how long the drawing takes varies with
// the machine (on a software renderer its threads shade the fragments meanwhile), and shown as
// soon as drawn, each variation would lengthen one interval and shorten the next. The picture
// comes up to that much later after the keys that made it. On a busy machine the nap wakes late,
// so the hold ends as much earlier as its naps have lately woken late (see HoldForShow), down to
// showing the frame at once. Frames that do not wait (timing a replay) are not held either, nor
// those of a device that shows them at its own times (the browser draws the latest frame at its
// animation frames): there a hold would only delay it.
void HoldUntilShowTime(Game& game) {
  const ShellState& shell = game.shell;
  if (shell.NoFrameWait || shell.ShowAtOnce) return;
  HoldForShow(game);
}

}  // namespace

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
  shell.Device->Flush();
  {
    const TimedStep hold(game, "Hold");
    HoldUntilShowTime(game);
  }
  const TimedStep update(game, "Device Update");
  shell.Device->Update();
}

void ShowPendingFrame(Game& game) {
  if (game.shell.FramePending) RenderFrame(game);
}

}  // namespace pondix
