#pragma once

#include <cstdint>

namespace art {

// A hash of integer lattice coordinates to [0, 1); the same inputs always give the same value.
float LatticeHash(int x, int y, std::uint32_t seed);

// Smooth gradient noise on a lattice that repeats every `period` cells in x and y, so a picture
// sampled over one period tiles seamlessly. Values lie roughly in [-0.7, 0.7].
float PeriodicNoise(float x, float y, int period, std::uint32_t seed);

// Sum of `octaves` layers of periodic noise, each twice the frequency and half the amplitude of
// the one before, normalised to roughly [0, 1]. The base lattice repeats every `period` cells.
float PeriodicFbm(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace art
