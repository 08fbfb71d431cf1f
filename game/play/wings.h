#pragma once

#include <array>

#include "game/game_state.h"
#include "game/world.h"

namespace pondix {

// The wing beat of a bee or the fly: the accumulator grows by 0.9 a frame, and each time it
// passes 1 the creature swaps between its two cels, so the wings change every second frame.
void FlapWings(double& flap, Boolean& wing, rm::Frame& frame, const std::array<MeshPtr, 2>& cels);

}  // namespace pondix
