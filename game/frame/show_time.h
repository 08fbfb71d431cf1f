#pragma once

#include <cstdint>

#include "game/game.h"

namespace pondix {

// Milliseconds to nap before showing a frame that should be shown `show_at` ms after WaitFrame
// returned, `passed` ms after it, when the last naps woke up to `wake_late` ms after they were due:
// the nap ends that much earlier, and 0 (show at once) when the frame is that close to its show
// time or past it.
int64_t ShowNap(int64_t passed, int64_t show_at, int32_t wake_late);

// How late the hold's naps wake, from the last estimate and a nap of `nap` ms that took `slept`
// ms on the tick count: the lateness just seen when it is more, else the estimate less a
// millisecond, so a busy spell moves the show earlier at once and a quiet one brings it back
// slowly; never more than `most` (beyond the show time any lateness shows the frame at once).
// The tick count's whole milliseconds make a nap read up to a millisecond long without waking
// late, so that millisecond is not counted.
int32_t NextWakeLate(int32_t wake_late, int64_t nap, int64_t slept, int64_t most);

// Naps, once the frame is drawing, until the frame's show time (half the frame wait after WaitFrame
// returned), waking as much earlier as the hold's naps have lately been waking late: on a busy
// machine a nap wakes late, and a hold timed by the tick alone would show every frame that much
// later and each interval would vary with it.
void HoldForShow(Game& game);

}  // namespace pondix
