#pragma once

#include "game/game.h"

namespace pondix {

// How far the fish swims in a frame toward the frog: faster while a drowned frog sinks.
inline constexpr float kFishStep = 0.08f;
inline constexpr float kSinkingFishStep = 0.22f;

// Reseeds the random source from the time of day, gives the logs new speeds (log 0 in
// [0.07, 0.12), each next one 0.02 faster) and shifts logs 1..8 sideways at random.
void ResetLogs(Game& game);

// One frame of the river: even logs drift toward +x, odd ones toward -x, both wrap; every log
// but the one the frog rides rolls about its length.
void MoveLogs(Game& game);

// One frame of the fish: it swims toward the frog under the water, kept within the river band,
// and changes its swim cel every 5th frame (every 3rd while a drowned frog sinks).
void CheckFish(Game& game);

}  // namespace pondix
