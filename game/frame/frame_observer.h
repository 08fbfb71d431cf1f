#pragma once

namespace pondix {

struct Game;

// Told of every frame of the program, for recording and playing back sessions. Frames are counted
// by the returns of WaitFrame, which every frame loop calls once a frame (start-up's waits
// included), so a count means the same moment in a session and in its replay.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;

  // Start-up is over; the menu's first frame comes next.
  virtual void OnStarted(Game& game) = 0;

  // WaitFrame has returned: frame `frame` (from 1) begins.
  virtual void OnFrame(Game& game, long long frame) = 0;
};

}  // namespace pondix
