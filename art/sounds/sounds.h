#pragma once

#include "synth.h"

// The game's sounds, each synthesised in code.
namespace art {

Samples Jump();       // a springy boing
Samples Croak();      // a frog's two-part croak
Samples Splash();     // the frog landing in water
Samples Splat();      // a squelch
Samples CarHorn();    // a car's two-tone honk
Samples TruckHorn();  // a low, long truck horn
Samples MenuMusic();  // a cheerful tune that loops seamlessly
Samples Meadow();     // birds and crickets, looping seamlessly
Samples Stream();     // babbling water, looping seamlessly

}  // namespace art
