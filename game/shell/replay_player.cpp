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

namespace pondix {

TimedemoFigures Figures(std::vector<double> frame_ms, double seconds, double processor_seconds) {
  TimedemoFigures figures;
  figures.frames = static_cast<long long>(frame_ms.size());
  figures.seconds = seconds;
  figures.processor_seconds = processor_seconds;
  if (seconds > 0) figures.average_fps = static_cast<double>(figures.frames) / seconds;
  if (!frame_ms.empty()) {
    // The frame time that 99 in 100 frames take at most (nearest rank).
    const std::size_t rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(frame_ms.size())));
    const std::size_t index = std::max<std::size_t>(rank, 1) - 1;
    std::nth_element(frame_ms.begin(), frame_ms.begin() + static_cast<std::ptrdiff_t>(index),
                     frame_ms.end());
    figures.low_frame_ms = frame_ms[index];
  }
  return figures;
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
  game.shell.SkipFrames = mode_ == Mode::Watch && replay_.WatchFrom() > game.shell.FrameCount;
  game.shell.NoFrameWait = mode_ == Mode::Time;
  if (mode_ != Mode::Time) return;
  timing_ = true;
  started_ = last_frame_ = std::chrono::steady_clock::now();
  processor_started_ = std::clock();
}

bool ReplayPlayer::EscapeHeld() {
  if (escape_keyboard_ == nullptr) return false;
  try {
    if (!keyboard_acquired_) {
      escape_keyboard_->Acquire();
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
  const std::string message = "this replay is out of step at frame " + std::to_string(frame);
  std::cerr << "pondix: " << message << "\n";
  game.platform.dialogs.MessageBox(message, "Pondix", platform::MessageIcon::Exclamation);
  frmGame_Unload(game, kReplayOutOfStepExitCode);
}

void ReplayPlayer::OnFrame(Game& game, long long frame) {
  if (timing_) {
    const auto now = std::chrono::steady_clock::now();
    frame_ms_.push_back(std::chrono::duration<double, std::milli>(now - last_frame_).count());
    last_frame_ = now;
    seconds_ = std::chrono::duration<double>(now - started_).count();
    processor_seconds_ = static_cast<double>(std::clock() - processor_started_) / CLOCKS_PER_SEC;
  }
  if (random_.OutOfStep() || dialogs_.OutOfStep()) OutOfStep(game, frame);
  if (next_check_ < replay_.checksums.size() && replay_.checksums[next_check_].frame == frame) {
    if (StateChecksum(game) != replay_.checksums[next_check_].value) OutOfStep(game, frame);
    ++next_check_;
  }
  if (game.shell.SkipFrames && frame >= replay_.WatchFrom()) game.shell.SkipFrames = false;
  if (frame >= replay_.LastFrame()) {
    finished_ = true;
    final_frame_ = frame;
    final_score_ = game.state.Score;
    final_energy_ = game.state.Energy;
    frmGame_Unload(game, 0);
  }
  if (EscapeHeld()) frmGame_Unload(game, 0);
}

TimedemoFigures ReplayPlayer::Measured() const {
  return Figures(frame_ms_, seconds_, processor_seconds_);
}

}  // namespace pondix
