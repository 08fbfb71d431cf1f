#include "winning_bot.h"

#include <cmath>
#include <limits>

namespace replay_test {
namespace {

constexpr float kHop = 3.06f;      // how far a hop goes
constexpr float kHopFrames = 21;   // frames from the key to the landing
constexpr float kRiverNear = -35;  // open water from here...
constexpr float kRiverFar = -62;   // ...to here
constexpr float kHedgeZ = -24.3f;

void Hold(platform::KeyState& keys, int scan_code) {
  keys[static_cast<std::size_t>(scan_code)] = 0x80;
}

}  // namespace

void WinningBot::GetDeviceState(platform::KeyState& keys) {
  keys.fill(0);
  if (game_ == nullptr) return;
  // Log speeds seen from one read (a frame) to the next; a wrap is no speed.
  for (int i = 0; i < pondix::kLogCount; ++i) {
    const float x = game_->state.LogPos[i].x;
    const float step = x - last_log_x_[i];
    if (std::fabs(step) < 2) log_step_[i] = step;
    last_log_x_[i] = x;
  }
  if (game_->state.GameMode == pondix::kModeMenu) {
    InMenu(keys);
  } else {
    menu_frames_ = 0;
    InPlay(keys);
  }
}

void WinningBot::InMenu(platform::KeyState& keys) {
  if (++menu_frames_ < 25) return;
  const pondix::GameState& s = game_->state;
  if (started_ >= games_) {
    // Down to Quit, then Enter once the slide is over.
    if (s.MenuChoice == 0) {
      Hold(keys, platform::scan::kDown);
    } else if (menu_frames_ % 30 == 0) {
      Hold(keys, platform::scan::kReturn);
    }
    return;
  }
  if (s.MenuChoice == 1) {
    Hold(keys, platform::scan::kUp);
    return;
  }
  Hold(keys, platform::scan::kReturn);
  ++started_;
  cheated_ = false;
}

void WinningBot::InPlay(platform::KeyState& keys) {
  if (!cheated_) {
    Hold(keys, platform::scan::kRightShift);
    cheated_ = true;
    return;
  }
  if (game_->state.HopFrame != 0) return;
  const int key = ChooseHop();
  if (key != 0) Hold(keys, key);
}

bool WinningBot::LogUnderLanding(float x, float landing_z) const {
  const pondix::GameState& s = game_->state;
  const float probe_x = std::floor(x);
  const float probe_z = std::floor(landing_z);
  for (int i = 0; i < pondix::kLogCount; ++i) {
    if (std::fabs(probe_z - s.LogPos[i].z) >= 0.6f) continue;
    const float log_x = s.LogPos[i].x + log_step_[i] * kHopFrames;
    return std::fabs(probe_x - log_x) < 1.8f;
  }
  return false;
}

int WinningBot::ChooseHop() {
  const pondix::GameState& s = game_->state;
  const pondix::World& world = game_->world;
  const float x = s.FrogPos.x;
  const float z = s.FrogPos.z;

  // Before the hedge: line up with the nearest gap first.
  if (z > kHedgeZ + 2.5f) {
    float gap_x = std::numeric_limits<float>::max();
    for (int i = 0; i < pondix::kBushCount; ++i) {
      if (!s.BushGap[i]) continue;
      const float bush_x = world.BushFrames[i]->GetPosition(nullptr).x + 0.5f;
      if (std::fabs(bush_x - x) < std::fabs(gap_x - x)) gap_x = bush_x;
    }
    if (gap_x - x > kHop / 2) return platform::scan::kLeft;  // toward +x
    if (x - gap_x > kHop / 2) return platform::scan::kRight;
    return platform::scan::kUp;
  }

  // Across the river: only onto a log that will be there.
  if (z >= kRiverFar) {
    const float landing = z - kHop;
    if (landing < kRiverFar || landing > kRiverNear) return platform::scan::kUp;
    return LogUnderLanding(x, landing) ? platform::scan::kUp : 0;
  }

  // On the far bank: under the apple, then sweep across its z.
  const rm::Vector apple = world.AppleFrame->GetPosition(nullptr);
  if (apple.x - std::floor(x) > 1.5f) return platform::scan::kLeft;
  if (std::floor(x) - apple.x > 1.5f) return platform::scan::kRight;
  return z < -66 ? platform::scan::kDown : platform::scan::kUp;
}

}  // namespace replay_test
