#pragma once

#include <cstdint>

#include "game/game.h"

namespace pondix {

// A checksum (FNV-1a, 32 bits) of where everything in play is: the frog with its hop and ridden
// log, the mode, score and energy, every vehicle, log, the bee, the fly, the fish and the apple.
// Positions count bit for bit, so two runs agree only when they moved everything identically.
std::uint32_t StateChecksum(const Game& game);

}  // namespace pondix
