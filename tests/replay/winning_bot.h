#pragma once

#include <array>
#include <cstdint>

#include "game/game.h"
#include "platform/platform.h"

namespace replay_test {

// A keyboard that plays to win: it starts a game, types the cheat that stops the traffic and the
// bee from killing (the prompt's answer comes from the test's dialogs), lines the frog up with a
// gap in the hedge on the start line, crosses the river hopping only onto a log that will be under
// it when it lands, and on the far bank goes after the apple. After `games` games it quits.
class WinningBot : public platform::Keyboard {
 public:
  explicit WinningBot(int games = 1) : games_(games) {}

  void Attach(const pondix::Game& game) { game_ = &game; }
  void Acquire() override {}
  void GetDeviceState(platform::KeyState& keys) override;

  int GamesStarted() const { return started_; }

 private:
  void InMenu(platform::KeyState& keys);
  void InPlay(platform::KeyState& keys);
  int ChooseHop();
  bool LogUnderLanding(float x, float landing_z) const;

  const pondix::Game* game_ = nullptr;
  int games_;
  int started_ = 0;
  int menu_frames_ = 0;
  bool cheated_ = false;
  std::array<float, pondix::kLogCount> last_log_x_{};
  std::array<float, pondix::kLogCount> log_step_{};
};

}  // namespace replay_test
