#pragma once

#include "game/shell/game.h"

namespace pondix {

// The game window's load event: reads the settings, runs InitGame and then the main loops for the
// rest of the program's life. Never returns; ends by throwing ProgramEnd (through frmGame_Unload).
[[noreturn]] void frmGame_Load(Game& game);

// Unloads the game window: releases the platform and 3D objects, gives the display back its mode
// and ends the program with `exit_code` (throws ProgramEnd).
[[noreturn]] void frmGame_Unload(Game& game, int exit_code = 0);

// Lets the window handle its pending events; a close request from the system unloads the window.
void DoEvents(Game& game);

}  // namespace pondix
