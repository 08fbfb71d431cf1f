/*
 * Holds a drawn frame until its show time, feeding each nap's measured lateness into the length of
 * the next.
 */
#include "game/frame/show_time.h"

#include <algorithm>

#include "game/frame/wait_frame.h"

namespace pondix {
int64_t ShowNap(int64_t passed, int64_t show_at, int32_t wake_late) {
  // With show_at 8, wake_late 2 and passed 3 the nap is 3 ms; with passed 7 it would be -1 and
  // becomes 0.
  return std::max<int64_t>(0, show_at - wake_late - passed);
}

int32_t NextWakeLate(int32_t wake_late, int64_t nap, int64_t slept, int64_t most) {
  // A nap of 5 that took 9 is 3 late. An estimate of 1 then rises to 3, while one of 6 eases to 5.
  // The inner max keeps the clamp's bounds in order when most is negative.
  const int64_t late = std::clamp<int64_t>(slept - nap - 1, 0, std::max<int64_t>(most, 0));
  return static_cast<int32_t>(std::max<int64_t>(late, wake_late - 1));
}

void HoldForShow(Game& game) {
  ShellState& shell = game.shell;
  platform::Clock& clock = game.platform.clock;
  const int64_t before = TicksSince(clock.TickCount(), shell.LastTick);
  const int64_t show_at = shell.FrameWait / 2;
  const int64_t nap = ShowNap(before, show_at, shell.ShowWakeLate);
  if (nap == 0) {
    // Nothing measured: the estimate eases off so that the hold comes back after a busy spell.
    shell.ShowWakeLate = std::max(0, shell.ShowWakeLate - 1);
    return;
  }
  clock.Nap(static_cast<int32_t>(nap));
  const int64_t after = TicksSince(clock.TickCount(), shell.LastTick);
  shell.ShowWakeLate = NextWakeLate(shell.ShowWakeLate, nap, after - before, show_at);
}

}  // namespace pondix
