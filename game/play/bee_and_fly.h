#pragma once

#include "game/game.h"

namespace pondix {

// One frame of the bees: the chasing bee flies 0.04 toward the frog, bobbing, and stings it
// when it reaches it in play (not at energy 0, in debug mode or while a drowned frog sinks),
// then starts again from a random place at z -15; the apple bee turns to watch the frog.
void MoveBee(Game& game);

// One frame of the fly: it wanders over the field, turning now at random and now back toward
// the middle; the frog eats it in play for 10 energy (up to 100), after which it stays away,
// out of sight below the field, for 801 frames.
void MoveFly(Game& game);

}  // namespace pondix
