#pragma once

#include "game/game.h"

namespace pondix {

// Shows the menu overlay: attaches the Play and Quit items, the title, the selector frog and the
// credits board. Unless `initial` (the first call, when no bar is shown yet), it also takes the
// status bars and their markers away.
void ShowMenu(Game& game, bool initial);

// Shows the play overlay and starts a game afresh: hides the menu, sets Score 0 and Energy 100,
// shows both bars and puts their markers back at their starting ends.
void ShowHud(Game& game);

}  // namespace pondix
