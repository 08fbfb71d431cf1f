#pragma once

#include "game/shell/game.h"

namespace pondix {

// The menu's frame loop. Never returns: it is left only by a LoopSwitch or ProgramEnd.
[[noreturn]] void MenuLoop(Game& game);

// The play frame loop. Never returns: it is left only by a LoopSwitch or ProgramEnd.
[[noreturn]] void GameLoop(Game& game);

// Draws one frame: clears the viewport, renders SceneRoot from Camera and shows the image.
void RenderFrame(Game& game);

}  // namespace pondix
