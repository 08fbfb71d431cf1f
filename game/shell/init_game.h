#pragma once

#include "game/game.h"

namespace pondix {

inline constexpr const char* kNoAcceleratorMessage =
    "Pondix is unable to run because a 3D accelerator card was not found.";

// Start-up behind the loading screen: sizes and shows the window, creates the 3D device,
// viewport and camera frames, the keyboard and the sound bank, then has the scene built. A
// failure from the device on shows kNoAcceleratorMessage and unloads the window.
void InitGame(Game& game);

}  // namespace pondix
