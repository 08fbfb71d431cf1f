#pragma once

#include "game/game.h"

namespace pondix {

// The menu's frame loop. Never returns: it is left only by a LoopSwitch or ProgramEnd.
[[noreturn]] void MenuLoop(Game& game);

// The play frame loop. Never returns: it is left only by a LoopSwitch or ProgramEnd.
[[noreturn]] void GameLoop(Game& game);

}  // namespace pondix
