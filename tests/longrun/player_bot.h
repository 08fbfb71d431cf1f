#pragma once

#include <cstdint>
#include <random>

#include "game/game.h"
#include "platform/platform.h"

namespace longrun {

// What the simulated player has done so far.
struct PlayCounts {
  int64_t games = 0;          // Play chosen in the menu
  int64_t escapes = 0;        // Escape pressed in play
  int64_t menu_slides = 0;    // Up or Down pressed in the menu
  int64_t cheat_prompts = 0;  // Right Shift pressed in play
  int64_t hops = 0;           // arrow keys pressed while the frog could hop
};

// A keyboard that plays the game: reads the game's state at every read and holds the keys a
// restless player would. In the menu it starts games (now and then sliding to Quit and back); in
// play it hops, mostly forward, switches camera views, opens the cheat prompt and sometimes
// goes back to the menu with Escape, though never in its first game, which it plays to its end.
// Once `Finish()` is called it leaves play and quits.
class PlayerBot : public platform::Keyboard {
 public:
  explicit PlayerBot(std::uint32_t seed) : engine_(seed) {}

  void Attach(const pondix::GameState& state) { state_ = &state; }
  void Acquire() override {}
  void GetDeviceState(platform::KeyState& keys) override;

  void Finish() { finishing_ = true; }
  const PlayCounts& Counts() const { return counts_; }

 private:
  void InMenu(platform::KeyState& keys);
  void InPlay(platform::KeyState& keys);
  bool Chance(double probability);

  const pondix::GameState* state_ = nullptr;
  std::mt19937 engine_;
  PlayCounts counts_;
  bool finishing_ = false;
  int menu_frames_ = 0;  // frames spent in the menu since it was entered
  bool slid_to_quit_ = false;
  bool first_game_over_ = false;  // the first game has been played to its end
};

}  // namespace longrun
