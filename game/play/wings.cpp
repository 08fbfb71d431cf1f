/*
 * Exchanges a creature's two cels on a beat; a zero wing means cels[1] is showing.
 */
#include "game/play/wings.h"

namespace pondix {

void FlapWings(double& flap, Boolean& wing, rm::Frame& frame, const std::array<MeshPtr, 2>& cels) {
  flap += 0.9;
  if (flap > 1) {
    flap = 0;
    if (!wing) {
      frame.DeleteVisual(cels[1]);
      frame.AddVisual(cels[0]);
    } else {
      frame.DeleteVisual(cels[0]);
      frame.AddVisual(cels[1]);
    }
    // Bitwise not: 0 becomes -1, and -1 becomes 0.
    wing = static_cast<Boolean>(~wing);
  }
}

}  // namespace pondix
