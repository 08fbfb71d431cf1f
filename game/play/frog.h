#pragma once

#include "game/game.h"

namespace pondix {

// One frame of the frog in play: the step of a running hop (facing, height, clamps, cels), the
// landing (on the lowest log in reach, or drowned in open water), the apple, the ride on a log
// (drowned when carried off a side), the hedge, and in debug mode its position in the caption.
void MoveFrog(Game& game);

}  // namespace pondix
