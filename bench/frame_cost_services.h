#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/doubles/quiet_window.h"
#include "platform/platform.h"
#include "platform/replay/replay_services.h"

namespace bench {

using RealClock = std::chrono::steady_clock;

// Thrown to end a measured run; not a std::exception, so it passes the game's guards.
struct RunOver {};

// Game time that moves only when the game naps, so the frame waits cost no real time: what is
// measured between two waits is the frame's own work. Records, in real time and in processor time
// of the whole process (the renderer's threads too), where each frame's work starts (the wait
// returns) and ends (the next wait begins), sorted by the game's mode.
class FrameTimer : public platform::Clock {
 public:
  int32_t TickCount() override;
  void Nap(int32_t milliseconds) override;

  void Attach(const pondix::GameState& state) { state_ = &state; }
  // Frames are recorded from now on (start-up is over).
  void StartMeasuring() { measuring_ = true; }
  // Ends the run (throws RunOver) once this many frames of play are measured.
  void StopAfterPlayFrames(int frames) { play_frames_wanted_ = frames; }
  // Runs `work` once in the wait after each measured frame and records its cost apart: the floor
  // frame, measured interleaved with the game's so that both see the same load on the machine.
  void SetBetweenFrames(std::function<void()> work) { between_frames_ = std::move(work); }
  // Under callgrind (started with --instr-atstart=no), counts the instructions of the first
  // `frames` settled frames of one mode alone (playing or not): the floor frames, start-up and the
  // frame that switches from the menu to play (which draws only what the menu showed) are left out.
  void CountInstructionsOf(bool playing, int frames) {
    count_instructions_ = true;
    count_playing_ = playing;
    count_limit_ = frames;
  }
  // Under callgrind, counts the instructions of the floor frames run between the settled frames
  // of the menu instead (the floor of the same run, for the ratio of the two counts).
  void CountFloorInstructions() { count_floor_ = true; }
  // The frames whose instructions were counted.
  int CountedFrames() const { return counted_frames_; }

  const std::vector<double>& MenuFrameMs() const { return menu_ms_; }
  const std::vector<double>& PlayFrameMs() const { return play_ms_; }
  const std::vector<double>& MenuFrameCpuMs() const { return menu_cpu_ms_; }
  const std::vector<double>& PlayFrameCpuMs() const { return play_cpu_ms_; }
  const std::vector<double>& BetweenMs() const { return between_ms_; }
  const std::vector<double>& BetweenCpuMs() const { return between_cpu_ms_; }

 private:
  int32_t now_ = 1000;
  bool measuring_ = false;
  bool after_nap_ = false;
  bool in_frame_ = false;
  RealClock::time_point frame_start_;
  double frame_start_cpu_ms_ = 0;
  const pondix::GameState* state_ = nullptr;
  int play_frames_wanted_ = 0;
  std::function<void()> between_frames_;
  bool between_due_ = false;
  bool count_instructions_ = false, count_playing_ = false, counting_ = false;
  int count_limit_ = 0;
  bool count_floor_ = false;
  int counted_frames_ = 0;
  std::vector<double> menu_ms_;
  std::vector<double> play_ms_;
  std::vector<double> menu_cpu_ms_;
  std::vector<double> play_cpu_ms_;
  std::vector<double> between_ms_;
  std::vector<double> between_cpu_ms_;
};

// A player who waits in the menu for `menu_frames` frames, then plays: a hop forward whenever
// the frog stands still, and after a death or an ending straight back into play.
class BenchPlayer : public platform::Keyboard {
 public:
  explicit BenchPlayer(int menu_frames) : menu_frames_(menu_frames) {}
  void Attach(const pondix::GameState& state) { state_ = &state; }
  void Acquire() override {}
  void GetDeviceState(platform::KeyState& keys) override;

 private:
  const pondix::GameState* state_ = nullptr;
  int menu_frames_;
  int reads_in_menu_ = 0;
};

// A window that only keeps what the game asks of it.
using BenchWindow = platform::QuietWindow;

// Silent sound (the bank is built as usual, at no cost), no launcher, no rumble: the same
// stand-ins a timed replay uses.
using SilentSound = replay::SilentSound;
using NoLauncher = replay::NoLauncher;
using NoRumble = replay::NoRumble;

class QuietDialogs : public platform::Dialogs {
 public:
  void MessageBox(const std::string&, const std::string&, platform::MessageIcon) override {}
  std::string InputBox(const std::string&, const std::string&) override { return {}; }
};

class FixedRandom : public platform::Random {
 public:
  float Rnd() override;
  void Randomize() override {}

 private:
  uint32_t state_ = 12345;
};

}  // namespace bench
