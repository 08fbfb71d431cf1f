#pragma once

#include <string>

#include "game/game_state.h"

namespace longrun {

// The first broken invariant of the game state, described; empty when all hold. Energy moves in
// steps of 10 from 100, the score in steps of 10 up to 60, a hop runs through frames 0..23, the
// ridden log is one of the nine or none (12), and the frog stays on the playfield.
std::string BrokenInvariant(const pondix::GameState& state);

}  // namespace longrun
