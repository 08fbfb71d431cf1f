#include "game/frame/window_events.h"

#include "game/frame/frame_steps.h"
#include "game/frame/loop_switch.h"
#include "game/scene/rm/direct3drm.h"

namespace pondix {

void frmGame_Unload(Game& game, int exit_code) {
  game.world.CameraGoal.reset();
  game.world.SceneRoot.reset();
  // Gives the display back its former mode; the GL context stays until the process ends, so the
  // 3D objects released below are still released on it.
  game.platform.window.Unload();
  game.shell.D3DRM.reset();
  game.shell.Device.reset();
  game.shell.Viewport.reset();
  game.shell.DSound.reset();
  throw ProgramEnd{exit_code};
}

void DoEvents(Game& game) {
  const TimedStep step(game, "DoEvents");
  if (game.platform.window.DoEvents()) frmGame_Unload(game, 0);
}

}  // namespace pondix
