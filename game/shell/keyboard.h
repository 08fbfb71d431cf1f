#pragma once

#include "game/game.h"

namespace pondix {

// Opens the keyboard device; from then on ReadKeys reads key states from it. It reads keys also
// while another window has the focus.
void InitKeyboard(Game& game);

}  // namespace pondix
