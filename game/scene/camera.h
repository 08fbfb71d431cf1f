#pragma once

#include "game/game.h"

namespace pondix {

// One frame of the camera and of the animations that run whatever the mode: places CameraGoal
// for the current view (or on the menu's orbit), lets Camera glide a tenth of the way toward it
// in place and direction, advances AnimAngle, animates the menu items, moves the apple along the
// far bank and cycles the caustics on the water.
void UpdateCamera(Game& game);

}  // namespace pondix
