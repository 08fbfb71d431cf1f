/*
 * Each keyboard read becomes one decision of a simulated player: the keys are cleared, then the
 * menu or play branch holds what it wants for that read alone. All chances draw from one seeded
 * engine, so adding, removing or reordering a draw changes every later choice. The menu branch
 * also notes when a game has been counted, which is what allows random Escapes in play.
 */
#include "player_bot.h"

#include "game/game_state.h"

namespace longrun {
namespace {

void Hold(platform::KeyState& keys, int scan_code) {
  keys[scan_code] = 0x80;
}

}  // namespace

bool PlayerBot::Chance(double probability) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < probability;
}

void PlayerBot::GetDeviceState(platform::KeyState& keys) {
  keys.fill(0);
  if (state_ == nullptr) return;
  if (state_->GameMode == pondix::kModeMenu) {
    InMenu(keys);
  } else {
    // Resetting here makes the menu pause start afresh on the next entry.
    menu_frames_ = 0;
    InPlay(keys);
  }
}

void PlayerBot::InMenu(platform::KeyState& keys) {
  ++menu_frames_;
  if (counts_.games > 0) first_game_over_ = true;
  if (finishing_) {
    // Down to Quit, then Enter once the slide is over.
    if (state_->MenuChoice == 0) {
      Hold(keys, platform::scan::kDown);
    } else if (menu_frames_ % 30 == 0) {
      // One read in 30 holds Enter, so it is released between presses.
      Hold(keys, platform::scan::kReturn);
    }
    return;
  }
  if (menu_frames_ < 25) return;  // the player looks at the menu for a moment
  if (state_->MenuChoice == 1) {
    // Back from Quit to Play.
    Hold(keys, platform::scan::kUp);
    ++counts_.menu_slides;
    return;
  }
  // After a slide the flag skips this draw once, so Enter follows the return to Play.
  if (!slid_to_quit_ && Chance(0.2)) {
    slid_to_quit_ = true;
    Hold(keys, platform::scan::kDown);
    ++counts_.menu_slides;
    return;
  }
  slid_to_quit_ = false;
  Hold(keys, platform::scan::kReturn);
  ++counts_.games;
}

void PlayerBot::InPlay(platform::KeyState& keys) {
  if (finishing_ || (first_game_over_ && Chance(1.0 / 2500))) {
    Hold(keys, platform::scan::kEscape);
    ++counts_.escapes;
    return;
  }
  if (Chance(1.0 / 1200)) {
    Hold(keys, platform::scan::kRightShift);
    ++counts_.cheat_prompts;
    return;
  }
  // No return here: a hop key may join the view key in the same read.
  if (Chance(1.0 / 400)) {
    static constexpr int kViews[] = {platform::scan::kInsert, platform::scan::kDelete,
                                     platform::scan::kHome, platform::scan::kEnd};
    Hold(keys, kViews[std::uniform_int_distribution<int>(0, 3)(engine_)]);
  }
  if (state_->HopFrame != 0 || Chance(0.3)) return;  // mid-hop, or waiting a moment
  const double pick = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
  int key = platform::scan::kUp;
  // A pick of 0.85 fails this test and passes the next, giving Right; up to 0.7 stays Up.
  if (pick > 0.9) {
    key = platform::scan::kDown;
  } else if (pick > 0.8) {
    key = platform::scan::kRight;
  } else if (pick > 0.7) {
    key = platform::scan::kLeft;
  }
  Hold(keys, key);
  ++counts_.hops;
}

}  // namespace longrun
