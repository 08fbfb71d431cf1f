#pragma once

#include "game/game.h"

namespace pondix {

// Draws one frame: clears the viewport, renders SceneRoot from Camera and shows the image, half
// the frame wait after WaitFrame returned (see HoldUntilShowTime).
void RenderFrame(Game& game);

// Draws the frame under way if it has not been drawn yet. A death, an ending, a slide of the
// menu's choice or a switch between the menu and play begins inside a frame of a loop, before
// that loop draws it, and then waits for a frame of its own: without this its first picture would
// come two frame periods after the last one, a visible stutter.
void ShowPendingFrame(Game& game);

}  // namespace pondix
