#pragma once

#include "game/game.h"

namespace pondix {

// Hangs the two lights of the scene: a grey sun shining along world +z from LightFrame and a
// bright ambient light on SceneRoot. Expects SceneRoot to exist.
void SetupLights(Game& game);

}  // namespace pondix
