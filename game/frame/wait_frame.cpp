#include "game/frame/wait_frame.h"

#include <algorithm>

#include "game/frame/frame_steps.h"
#include "game/frame/window_events.h"

namespace pondix {
namespace {

// The longest nap between two polls, so that window events are still handled promptly during the
// long waits of start-up.
constexpr int64_t kLongestNap = 10;

}  // namespace

int64_t TicksSince(int32_t now, int32_t last) {
  return static_cast<uint32_t>(now) - static_cast<uint32_t>(last);
}

bool FrameTimeElapsed(int32_t now, int32_t last, int16_t wait) {
  return TicksSince(now, last) > wait;
}

void WaitFrame(Game& game) {
  const TimedStep step(game, "WaitFrame");
  ShellState& shell = game.shell;
  platform::Clock& clock = game.platform.clock;
  shell.NowTick = clock.TickCount();
  while (!shell.SkipFrames && !shell.NoFrameWait &&
         !FrameTimeElapsed(shell.NowTick, shell.LastTick, shell.FrameWait)) {
    DoEvents(game);
    // Sleep until the wait is over (it is over one millisecond after FrameWait has passed).
    const int64_t left = shell.FrameWait - TicksSince(shell.NowTick, shell.LastTick) + 1;
    clock.Nap(static_cast<int32_t>(std::clamp<int64_t>(left, 1, kLongestNap)));
    shell.NowTick = clock.TickCount();
  }
  shell.LastTick = shell.NowTick;
  shell.FramePending = true;
  ++shell.FrameCount;
  if (shell.Observer != nullptr) {
    const TimedStep step(game, "FrameObserver");
    shell.Observer->OnFrame(game, shell.FrameCount);
  }
}

}  // namespace pondix
