#pragma once

#include "game/game.h"

namespace pondix {

// Puts every vehicle at its start place in its lane and gives it its start speed.
void ResetTraffic(Game& game);

// One frame of traffic: every vehicle drives along its lane and wraps at the sides; a vehicle
// that touches the frog kills it (not in debug mode, not during a squash) and one that comes
// close honks.
void MoveTraffic(Game& game);

// Makes every vehicle 0.02 and every log 0.002 faster.
void RaiseSpeeds(Game& game);

}  // namespace pondix
