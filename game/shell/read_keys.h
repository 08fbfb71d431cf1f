#pragma once

#include "game/game.h"

namespace pondix {

// Reads the keyboard once and turns the keys held into commands. With `forceMenu`, or Escape
// held in play, it puts the frog aside and switches to the menu. In the menu: Enter confirms
// Play (switches to play) or Quit (unloads the window); Down and Up move the choice with a
// 21-frame slide. In play: the arrows start a hop while the frog is idle (right, left, down, up:
// the first held wins), Right Shift opens the cheat prompt, Insert, Delete, Home and End choose
// camera views 0 to 3.
void ReadKeys(Game& game, bool forceMenu);

}  // namespace pondix
