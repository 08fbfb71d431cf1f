#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <vector>

#include "game/frame/frame_observer.h"
#include "platform/platform.h"
#include "platform/replay/replay_data.h"
#include "platform/replay/replay_services.h"

namespace pondix {

inline constexpr int kReplayOutOfStepExitCode = 2;

// What a timed playback measured, from the first frame after start-up to the last.
struct TimedemoFigures {
  long long frames = 0;
  double seconds = 0;
  double average_fps = 0;
  double low_frame_ms = 0;  // the 99th percentile of the frame times
  double processor_seconds = 0;
};

// Frame times in milliseconds to the figures above.
TimedemoFigures Figures(std::vector<double> frame_ms, double seconds, double processor_seconds);

void PrintFigures(std::ostream& out, const TimedemoFigures& figures);

// Plays a recording back against the running game. At every recorded frame it compares the game
// state's checksum; at the first difference (or when the game asks for a seed or an answer the
// recording does not hold) it says "this replay is out of step at frame N" on standard error and
// in a message box and ends the program with status 2. At the recording's last frame, or when the
// player holds Escape, it ends the program with status 0.
//   Watch: the frames before the game worth watching (a kept game's start, else the session's
//     first game) are run without waiting or drawing.
//   Time: no frame waits; the frame times are measured.
class ReplayPlayer : public FrameObserver {
 public:
  enum class Mode { Watch, Time };

  // `escape_keyboard` is the player's own keyboard, read only for Escape; null for none.
  ReplayPlayer(const replay::Replay& replay, const replay::ReplayRandom& random,
               const replay::ReplayDialogs& dialogs, platform::Keyboard* escape_keyboard, Mode mode)
      : replay_(replay),
        random_(random),
        dialogs_(dialogs),
        escape_keyboard_(escape_keyboard),
        mode_(mode) {}

  void OnStarted(Game& game) override;
  void OnFrame(Game& game, long long frame) override;

  TimedemoFigures Measured() const;

  // Whether playback reached the recording's last frame (not Escape), and the score and energy
  // the game had then.
  bool Finished() const { return finished_; }
  long long FinalFrame() const { return final_frame_; }
  std::int32_t FinalScore() const { return final_score_; }
  std::int32_t FinalEnergy() const { return final_energy_; }

 private:
  [[noreturn]] void OutOfStep(Game& game, long long frame);
  bool EscapeHeld();

  const replay::Replay& replay_;
  const replay::ReplayRandom& random_;
  const replay::ReplayDialogs& dialogs_;
  platform::Keyboard* escape_keyboard_;
  Mode mode_;
  std::size_t next_check_ = 0;
  bool finished_ = false;
  long long final_frame_ = 0;
  std::int32_t final_score_ = 0;
  std::int32_t final_energy_ = 0;
  bool keyboard_acquired_ = false;

  bool timing_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_frame_;
  std::clock_t processor_started_ = 0;
  std::vector<double> frame_ms_;
  double seconds_ = 0;
  double processor_seconds_ = 0;
};

}  // namespace pondix
