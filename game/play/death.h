#pragma once

#include "game/game.h"

namespace pondix {

// Ends a life. Drowned: the frog sinks until the fish reaches it and comes back just before the
// river. Otherwise (run over, stung off a log, caught by the hedge): on the road it is flattened
// for 51 frames first; it comes back on the start line. Either way it costs 10 energy, and
// running out of energy ends the game. The player's controllers shake briefly as it dies.
void KillFrog(Game& game, bool drowned);

// The closing scene of a game: the win text, or the game-over text when `gameOver`, comes close
// and falls away over 281 frames while the world goes on; then the menu. Returns only by a
// failure or by the switch to the menu.
void EndGame(Game& game, bool gameOver);

}  // namespace pondix
