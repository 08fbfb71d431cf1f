#pragma once

#include "game/game.h"

namespace pondix {

// Draws one frame: clears the viewport, renders SceneRoot from Camera and shows the image.
void RenderFrame(Game& game);

// Draws the frame under way if it has not been drawn yet. A death or an ending begins inside a
// frame of the play loop, before that loop draws it, and then waits for a frame of its own: without
// this its first picture would come two frame periods after the last one, a visible stutter.
void ShowPendingFrame(Game& game);

}  // namespace pondix
