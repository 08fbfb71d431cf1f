#pragma once

#include "game/game.h"

namespace pondix {

// The game window's load event: reads the settings, runs InitGame and then the main loops for the
// rest of the program's life. Never returns; ends by throwing ProgramEnd (through frmGame_Unload).
[[noreturn]] void frmGame_Load(Game& game);

}  // namespace pondix
