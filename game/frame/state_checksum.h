#pragma once

#include <cstdint>

#include "game/game.h"

namespace pondix {

// A checksum (FNV-1a, 32 bits) of where everything in play is: the frog with its hop, its
// direction and ridden log, the mode, score and energy, every vehicle and log with their speeds,
// the bee, the fly, the fish and the apple, and where the random generator stands
// (`random_draws`, the numbers drawn so far). Positions count bit for bit, so two runs agree only
// when they moved everything identically.
std::uint32_t StateChecksum(const Game& game, std::uint64_t random_draws);

}  // namespace pondix
