#pragma once

#include "platform/platform.h"

namespace pondix {

// Runs the game on `platform` from the load of its window to its end and returns the program's
// exit code: 0 when the player quits or the system closes the window, non-zero after a failure
// that stops start-up (reported on standard error and in a message box).
int RunProgram(platform::Platform& platform);

}  // namespace pondix
