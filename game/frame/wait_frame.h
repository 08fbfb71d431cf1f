#pragma once

#include <cstdint>

#include "game/game.h"

namespace pondix {

// True when strictly more than `wait` ms have passed from `last` to `now` on the wrapping 32-bit
// tick count. The time passed is taken modulo 2^32, so pacing holds across the count's turn to
// negative and its wrap, and a first wait (last 0) at a negative count does not stall.
bool FrameTimeElapsed(int32_t now, int32_t last, int16_t wait);

// Milliseconds from `last` to `now` on the wrapping tick count.
int64_t TicksSince(int32_t now, int32_t last);

// Returns when strictly more than FrameWait ms have passed since its previous return, letting the
// window handle its events and giving the processor up between polls. The next frame is timed
// from this return (no catching up).
void WaitFrame(Game& game);

}  // namespace pondix
