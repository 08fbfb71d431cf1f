#pragma once

#include "game/game.h"

namespace pondix {

// Draws one frame: clears the viewport, renders SceneRoot from Camera and shows the image.
void RenderFrame(Game& game);

}  // namespace pondix
