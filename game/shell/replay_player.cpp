/*
 * Holds a running game to its recording, frame by frame, and turns the frame times of a timed run
 * into figures. OnStarted sets the shell's pace for the mode; OnFrame then stamps the time, looks
 * for a departure from the recording, follows the games played and decides when to end. Ending
 * means that frmGame_Unload throws through OnFrame up to RunProgram, so anything the caller reads
 * afterwards has to be stored before that call.
 */
#include "game/shell/replay_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iomanip>
#include <iostream>
#include <string>

#include "game/frame/state_checksum.h"
#include "game/frame/window_events.h"
#include "game/game.h"
#include "game/game_state.h"
#include "platform/replay/kept_game_writer.h"

namespace pondix {

namespace {

constexpr double kStepsPerMs = 100;      // 10 microseconds a step
constexpr std::size_t kSteps = 100'000;  // up to a second

}  // namespace

// One counter more than kSteps: the last one takes every time of a second or longer.
FrameTimes::FrameTimes() : steps_(kSteps + 1, 0) {}

void FrameTimes::Add(double ms) {
  // The small addition makes up for binary rounding: 0.29 ms times 100 comes out just under 29 and
  // would otherwise be counted in step 28. A negative time counts as 0.
  const double step = std::floor(std::max(ms, 0.0) * kStepsPerMs + 1e-6);
  // The limit is tested while the step is still a double, because converting one too large for
  // size_t is undefined.
  ++steps_[step >= kSteps ? kSteps : static_cast<std::size_t>(step)];
  ++count_;
}

double FrameTimes::Percentile(double part) const {
  if (count_ == 0) return 0;
  // The rank is rounded up and is at least 1: for 250 frames and a part of 0.99, 247.5 becomes
  // 248, so the result is the step that holds the 248th shortest time.
  const auto rank =
      std::max<long long>(static_cast<long long>(std::ceil(part * static_cast<double>(count_))), 1);
  long long seen = 0;
  for (std::size_t step = 0; step < steps_.size(); ++step) {
    seen += steps_[step];
    if (seen >= rank) return static_cast<double>(step) / kStepsPerMs;
  }
  return static_cast<double>(kSteps) / kStepsPerMs;
}

TimedemoFigures Figures(const FrameTimes& frame_times, double seconds, double processor_seconds) {
  TimedemoFigures figures;
  figures.frames = frame_times.Count();
  figures.seconds = seconds;
  figures.processor_seconds = processor_seconds;
  if (seconds > 0) figures.average_fps = static_cast<double>(figures.frames) / seconds;
  // The frame time that 99 in 100 frames take at most.
  figures.low_frame_ms = frame_times.Percentile(0.99);
  return figures;
}

TimedemoFigures Figures(const std::vector<double>& frame_ms, double seconds,
                        double processor_seconds) {
  FrameTimes times;
  for (double ms : frame_ms) times.Add(ms);
  return Figures(times, seconds, processor_seconds);
}

std::string OutOfStepMessage(long long frame) {
  return "this replay is out of step at frame " + std::to_string(frame);
}

void PrintFigures(std::ostream& out, const TimedemoFigures& f) {
  out << std::fixed << std::setprecision(2) << "frames: " << f.frames << "\n"
      << "seconds: " << f.seconds << "\n"
      << "average fps: " << f.average_fps << "\n"
      << "1% low fps: " << (f.low_frame_ms > 0 ? 1000.0 / f.low_frame_ms : 0.0)
      << " (99th percentile frame time " << f.low_frame_ms << " ms)\n"
      << "processor seconds: " << f.processor_seconds << "\n";
}

void ReplayPlayer::OnStarted(Game& game) {
  game.shell.SkipFrames = mode_ == Mode::Verify ||
                          (mode_ == Mode::Watch && replay_.WatchFrom() > game.shell.FrameCount);
  game.shell.NoFrameWait = mode_ != Mode::Watch;
  if (mode_ != Mode::Time) return;
  timing_ = true;
  // Both start at the same instant, so the first frame's time runs from here to the first OnFrame.
  started_ = last_frame_ = std::chrono::steady_clock::now();
  processor_started_ = std::clock();
}

bool ReplayPlayer::EscapeHeld() {
  if (escape_keyboard_ == nullptr) return false;
  try {
    if (!keyboard_acquired_) {
      escape_keyboard_->Acquire();
      // Set only once Acquire has returned, so an Acquire that throws is tried again at the next
      // frame.
      keyboard_acquired_ = true;
    }
    platform::KeyState keys{};
    escape_keyboard_->GetDeviceState(keys);
    return keys[platform::scan::kEscape] != 0;
  } catch (const std::exception&) {
    return false;  // a keyboard that cannot be read cannot end the replay early
  }
}

void ReplayPlayer::OutOfStep(Game& game, long long frame) {
  const std::string message = OutOfStepMessage(frame);
  std::cerr << "pondix: " << message << "\n";
  game.platform.dialogs.MessageBox(message, "Pondix", platform::MessageIcon::Exclamation);
  frmGame_Unload(game, kReplayOutOfStepExitCode);
}

void ReplayPlayer::TakePicture(FramePicture* picture) {
  picture_ = picture;
  // The caller's own object is changed: with a last frame of 500, a frame of -1 becomes 499.
  if (picture_ != nullptr && picture_->frame < 0) picture_->frame += replay_.LastFrame();
}

// A kept game ends back in the menu with the score, energy and length it was kept with.
bool ReplayPlayer::SummaryHolds(const Game& game, long long frame) const {
  if (!replay_.summary) return true;
  const replay::GameSummary& kept = *replay_.summary;
  // The length is counted from the frame where watching starts: from 1200 to a last frame of 4200,
  // the summary must say 3000.
  return game.state.Score == kept.score && game.state.Energy == kept.energy &&
         frame - replay_.WatchFrom() == kept.frames;
}

// A game ends when the menu follows play, however it ended; it is measured as the session's
// keeper measures the games it keeps.
void ReplayPlayer::NoteGameEnds(const Game& game, long long frame) {
  const bool playing = game.state.GameMode == kModePlaying;
  if (playing && !playing_) {
    game_start_ = frame;
  } else if (!playing && playing_) {
    // The score and energy are read on the first frame after play, so they must still be those of
    // the ended game. A game seen to start at frame 300 and end at 1500 counts 1200 frames.
    const replay::GameSummary ended{game.state.Score, game.state.Energy, frame - game_start_};
    if (!best_game_ || replay::BetterGame(ended, *best_game_)) best_game_ = ended;
  }
  playing_ = playing;
}

void ReplayPlayer::OnFrame(Game& game, long long frame) {
  last_played_ = frame;
  if (picture_ != nullptr && frame == picture_->frame) picture_->armed = true;
  if (timing_) {
    const auto now = std::chrono::steady_clock::now();
    frame_times_.Add(std::chrono::duration<double, std::milli>(now - last_frame_).count());
    last_frame_ = now;
    // Brought up to date at every frame, since any frame can be the last and Measured is read
    // after the game is gone.
    seconds_ = std::chrono::duration<double>(now - started_).count();
    processor_seconds_ = static_cast<double>(std::clock() - processor_started_) / CLOCKS_PER_SEC;
  }
  if (random_.OutOfStep() || dialogs_.OutOfStep()) OutOfStep(game, frame);
  // The index moves on only when the frame matches exactly, so the checks must be in ascending
  // order of frame and OnFrame must be called for each frame that has one.
  if (next_check_ < replay_.checksums.size() && replay_.checksums[next_check_].frame == frame) {
    if (StateChecksum(game, random_.Draws()) != replay_.checksums[next_check_].value) {
      OutOfStep(game, frame);
    }
    ++next_check_;
  }
  // This comes before the last-frame block because that block does not return, and a kept game
  // ends on that very frame.
  NoteGameEnds(game, frame);
  if (game.shell.SkipFrames && frame >= replay_.WatchFrom()) game.shell.SkipFrames = false;
  if (frame >= replay_.LastFrame()) {
    if (!SummaryHolds(game, frame)) OutOfStep(game, frame);
    // Set only after the summary has held, so a mismatch leaves Finished false. The score and
    // energy are copied because the Game is destroyed when RunProgram returns.
    finished_ = true;
    final_frame_ = frame;
    final_score_ = game.state.Score;
    final_energy_ = game.state.Energy;
    frmGame_Unload(game, 0);
  }
  if (EscapeHeld()) {
    escaped_ = true;
    frmGame_Unload(game, 0);
  }
}

TimedemoFigures ReplayPlayer::Measured() const {
  return Figures(frame_times_, seconds_, processor_seconds_);
}

}  // namespace pondix
