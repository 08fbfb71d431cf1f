#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/frame/frame_observer.h"
#include "game/shell/frame_picture.h"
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

// Frame times counted in steps of 10 microseconds up to a second (longer ones count as a
// second): the same memory however long a playback runs.
class FrameTimes {
 public:
  FrameTimes();
  void Add(double ms);
  long long Count() const { return count_; }
  // The time that the share `part` of the frames stays within (nearest rank); 0 for no frames.
  double Percentile(double part) const;

 private:
  std::vector<std::uint32_t> steps_;
  long long count_ = 0;
};

// Frame times in milliseconds to the figures above.
TimedemoFigures Figures(const std::vector<double>& frame_ms, double seconds,
                        double processor_seconds);
TimedemoFigures Figures(const FrameTimes& frame_times, double seconds, double processor_seconds);

void PrintFigures(std::ostream& out, const TimedemoFigures& figures);

// The sentence for a playback that left its recording at `frame`.
std::string OutOfStepMessage(long long frame);

// Plays a recording back against the running game. At every recorded check it compares the game
// state's checksum, and at the end of a kept game its score, energy and length; at the first
// difference (or when the game asks for a seed or an answer the recording does not hold) it says
// "this replay is out of step at frame N" on standard error and in a message box and ends the
// program with status 2. At the recording's last frame, or when the player holds Escape, it ends
// the program with status 0. A program that ends otherwise before the last frame (the game's own
// Quit) has left the recording: see EndedEarly.
//   Watch: the frames before the game worth watching (a kept game's start, else the session's
//     first game) are run without waiting or drawing.
//   Time: no frame waits; the frame times are measured.
//   Verify: no frame waits and nothing drawn, from start to end.
class ReplayPlayer : public FrameObserver {
 public:
  enum class Mode { Watch, Time, Verify };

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

  // Has the picture of the frame `picture` names taken when that frame is shown (a frame below 0
  // counted back from the recording's last).
  void TakePicture(FramePicture* picture);

  TimedemoFigures Measured() const;

  // Whether playback reached the recording's last frame (not Escape), and the score and energy
  // the game had then.
  bool Finished() const { return finished_; }
  bool Escaped() const { return escaped_; }
  long long FinalFrame() const { return final_frame_; }
  std::int32_t FinalScore() const { return final_score_; }
  std::int32_t FinalEnergy() const { return final_energy_; }
  // The last frame played.
  long long LastFramePlayed() const { return last_played_; }
  // The best game played to its end (back in the menu), as kept games are compared and counted;
  // nothing when none ended.
  const std::optional<replay::GameSummary>& BestGame() const { return best_game_; }

  // Whether the game ended before the recording's last frame by itself, not by Escape, nor by
  // `closed_by_user` (the window closed or the program told to end).
  bool EndedEarly(bool closed_by_user) const { return !finished_ && !escaped_ && !closed_by_user; }

 private:
  [[noreturn]] void OutOfStep(Game& game, long long frame);
  bool EscapeHeld();
  bool SummaryHolds(const Game& game, long long frame) const;
  void NoteGameEnds(const Game& game, long long frame);

  const replay::Replay& replay_;
  const replay::ReplayRandom& random_;
  const replay::ReplayDialogs& dialogs_;
  platform::Keyboard* escape_keyboard_;
  Mode mode_;
  FramePicture* picture_ = nullptr;
  std::size_t next_check_ = 0;
  bool finished_ = false;
  bool escaped_ = false;
  long long final_frame_ = 0;
  long long last_played_ = 0;
  std::int32_t final_score_ = 0;
  std::int32_t final_energy_ = 0;
  bool keyboard_acquired_ = false;
  bool playing_ = false;
  long long game_start_ = 0;
  std::optional<replay::GameSummary> best_game_;

  bool timing_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_frame_;
  std::clock_t processor_started_ = 0;
  FrameTimes frame_times_;
  double seconds_ = 0;
  double processor_seconds_ = 0;
};

}  // namespace pondix
