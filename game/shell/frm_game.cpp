#include "game/shell/frm_game.h"

#include <filesystem>

#include "game/scene/rm/direct3drm.h"
#include "game/shell/init_game.h"
#include "game/shell/loop_switch.h"
#include "game/shell/main_loops.h"
#include "settings/load_settings.h"

namespace pondix {

void frmGame_Load(Game& game) {
  settings::LoadSettings(game.settings, game.platform.dialogs, game.platform.settings_file);
  InitGame(game);

  // The loops never return; a switch unwinds the running loop completely and enters the other
  // one from here, so the stack stays as deep as after the first entry.
  LoopTarget target = LoopTarget::Menu;
  for (;;) {
    try {
      if (target == LoopTarget::Menu) {
        MenuLoop(game);
      } else {
        GameLoop(game);
      }
    } catch (const LoopSwitch& loop_switch) {
      target = loop_switch.target;
    }
  }
}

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
  if (game.platform.window.DoEvents()) frmGame_Unload(game, 0);
}

}  // namespace pondix
