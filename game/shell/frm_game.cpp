#include "game/shell/frm_game.h"

#include <filesystem>
#include <string>

#include "game/frame/loop_switch.h"
#include "game/shell/init_game.h"
#include "game/shell/main_loops.h"
#include "settings/load_settings.h"

namespace pondix {

void frmGame_Load(Game& game) {
  // No settings file: the defaults, in memory (a recording is checked without touching files).
  if (game.platform.settings_file.empty()) {
    game.settings = settings::DefaultFileSettings();
  } else if (settings::LoadSettings(game.settings, game.platform.settings_file)) {
    game.platform.dialogs.MessageBox(std::string(settings::kNoConfigMessage), "Pondix",
                                     platform::MessageIcon::Information);
  }
  InitGame(game);
  if (game.shell.Observer != nullptr) game.shell.Observer->OnStarted(game);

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

}  // namespace pondix
