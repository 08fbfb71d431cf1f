#pragma once

#include "game/frame/frame_observer.h"
#include "platform/platform.h"

namespace pondix {

// Runs the game on `platform` from the load of its window to its end and returns the program's
// exit code: 0 when the player quits or the system closes the window, non-zero after a failure
// that stops start-up (reported on standard error and in a message box). `observer`, when given,
// is told of every frame (recording or playing back the session).
int RunProgram(platform::Platform& platform, FrameObserver* observer = nullptr);

}  // namespace pondix
