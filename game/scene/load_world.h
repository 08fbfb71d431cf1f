#pragma once

#include <string>
#include <vector>

#include "game/game.h"

namespace pondix {

// Builds the whole scene once at start-up from the art files of the program directory: ground,
// river, sky, creatures, hedge with two random gaps, ten vehicles of random models, and the menu,
// status-bar and end-text overlays hung on Camera. Leaves the scene in its menu state with the
// camera looking straight down on the frog. Expects the device, SceneRoot and Camera to exist.
// The first failure (a missing or unreadable file included) abandons the construction.
void LoadWorld(Game& game);

// The mesh files LoadWorld reads, one entry a read, in the order it reads them (each vehicle
// model once, whatever the draws): handed to the mesh reader ahead of time, so it parses them
// while the window and its GL driver open.
std::vector<std::string> WorldMeshFiles();

}  // namespace pondix
