#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/doubles/double_platform.h"
#include "game/game.h"
#include "platform/merged_keyboard.h"

namespace pondix_test {

// Thrown by a frame script to end a run of the game's loops. Not a std::exception, so the
// guards of the loops let it pass.
struct StopRun {};

// A keyboard whose every read is one frame of a main loop (ReadKeys reads once per frame): the
// script sees the frame number, may look at or arrange the game, and returns the keys held.
class FrameKeyboard : public platform::Keyboard {
 public:
  using Script = std::function<platform::KeyState(std::int64_t frame)>;

  void Acquire() override {}
  void GetDeviceState(platform::KeyState& keys) override;

  void SetScript(Script script) { script_ = std::move(script); }
  std::int64_t Reads() const { return reads_; }

  // A run that reads more often than this is stopped as a runaway.
  static constexpr std::int64_t kReadLimit = 20000;

 private:
  Script script_;
  std::int64_t reads_ = 0;
};

platform::KeyState Keys(std::initializer_list<int> scan_codes = {});
platform::KeyState KeysOf(const std::vector<int>& scan_codes);

// A game on the platform doubles, its program directory a fresh folder holding the built art
// and sounds and the default settings file.
class PlayTest : public ::testing::Test {
 protected:
  PlayTest();
  // The game reads `pads` together with the frame keyboard, as one keyboard.
  explicit PlayTest(platform::Keyboard* pads);
  ~PlayTest() override;

  // Start-up as the program does it (settings, InitGame): the world is built and in its menu
  // state; the procedures of play can then be called one by one.
  void Start();

  // Puts the game in play as the Play command does, without entering the loop: HUD shown, frog
  // on the start line and idle, camera view 2, and the bee and fly parked far from the frog.
  void EnterPlay();

  // Runs the program from the load of its window through the real loops until the script stops
  // it or the program ends. Returns true when the program ended (Quit), false when stopped.
  bool Run(FrameKeyboard::Script script);

  // Keeps the bee and the fly from touching the frog for the rest of the test.
  void ParkCreatures();

  // Puts the frog at (x, y, z), frame and variable alike.
  void PlaceFrog(float x, float y, float z);

  // Puts the frog at (x, 0.1, z) at the end of a hop; the next MoveFrog (called here) lands it.
  void LandAt(float x, float z);

  // Frames drawn so far.
  std::uint64_t FramesRendered() const;

  // Plays of the sound loaded from `file`.
  int Plays(const std::string& file) const;

  std::filesystem::path folder_;
  std::filesystem::path previous_directory_;
  platform::DoublePlatform doubles_;
  FrameKeyboard keyboard_;
  std::optional<platform::MergedKeyboard> merged_;
  platform::Platform services_;
  pondix::Game game_;
};

// A game where the world was built (Start) and play entered (EnterPlay) before each test.
class InPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    Start();
    EnterPlay();
  }
};

}  // namespace pondix_test
