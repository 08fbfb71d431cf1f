#pragma once

#include "game/game.h"

namespace pondix {

// Unloads the game window: releases the platform and 3D objects, gives the display back its mode
// and ends the program with `exit_code` (throws ProgramEnd).
[[noreturn]] void frmGame_Unload(Game& game, int exit_code = 0);

// Lets the window handle its pending events; a close request from the system unloads the window.
void DoEvents(Game& game);

}  // namespace pondix
