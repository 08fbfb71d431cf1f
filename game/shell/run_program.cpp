#include "game/shell/run_program.h"

#include <exception>
#include <iostream>
#include <string>

#include "game/frame/loop_switch.h"
#include "game/frame/window_events.h"
#include "game/game.h"
#include "game/shell/decimal_separator.h"
#include "game/shell/frm_game.h"

namespace pondix {

int RunProgram(platform::Platform& platform, FrameObserver* observer) {
  Game game(platform);
  game.shell.Observer = observer;
  game.shell.DecimalSeparator = UserDecimalSeparator();
  try {
    frmGame_Load(game);
  } catch (const ProgramEnd& end) {
    return end.exit_code;
  } catch (const std::exception& e) {
    // A failure before the 3D device exists (settings file, window size, display mode): the game
    // cannot start; say why and end in order.
    std::cerr << "pondix: cannot start: " << e.what() << "\n";
    platform.dialogs.MessageBox(std::string("Pondix cannot start.\n\n") + e.what(), "Pondix",
                                platform::MessageIcon::Critical);
    try {
      frmGame_Unload(game, 1);
    } catch (const ProgramEnd& end) {
      return end.exit_code;
    }
  }
  return 1;
}

}  // namespace pondix
