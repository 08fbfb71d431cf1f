/*
 * Produces repeatable noise that tiles, starting from a hash of integer lattice points. The hash
 * chooses a gradient direction at each corner of a cell, the noise blends the four corner
 * contributions, and the fractal sum stacks several such layers. Nothing is stored, so equal
 * arguments give equal results.
 */
#include "noise.h"

#include <cmath>

namespace art {
namespace {

std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

int Wrap(int v, int period) {
  // The remainder of a negative number is negative in C++, hence the second step: for v = -1 and
  // period 4, -1 becomes 3.
  return ((v % period) + period) % period;
}

float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of the corner's pseudo-random unit gradient with the offset to the point.
float Corner(int x, int y, std::uint32_t seed, float dx, float dy) {
  const float angle = LatticeHash(x, y, seed) * 6.2831853f;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

float LatticeHash(int x, int y, std::uint32_t seed) {
  const std::uint32_t h = Mix(std::uint32_t(x) * 0x9E3779B1U ^ Mix(std::uint32_t(y) + seed));
  // Keeping 24 bits lets the float hold the value exactly, so the result stays below 1; a full
  // 32-bit value could round up to 1.
  return float(h >> 8) / float(1u << 24);
}

float PeriodicNoise(float x, float y, int period, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float dx = x - fx, dy = y - fy;
  // The right neighbour is wrapped too: with period 4, cell 3 uses corners 3 and 0, which makes
  // the edges meet.
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const float n00 = Corner(x0, y0, seed, dx, dy);
  const float n10 = Corner(x1, y0, seed, dx - 1, dy);
  const float n01 = Corner(x0, y1, seed, dx, dy - 1);
  const float n11 = Corner(x1, y1, seed, dx - 1, dy - 1);
  const float u = Fade(dx), v = Fade(dy);
  const float top = n00 + (n10 - n00) * u, bottom = n01 + (n11 - n01) * u;
  return top + (bottom - top) * v;
}

float PeriodicFbm(float x, float y, int period, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * PeriodicNoise(x, y, period, seed + std::uint32_t(o) * 101U);
    total += amplitude;
    x *= 2;
    y *= 2;
    // The period grows with the coordinates, so each finer layer still repeats over the same
    // stretch of the picture.
    period *= 2;
    amplitude *= 0.5f;
  }
  // Centres the average on 0.5. It is not clamped, so callers must allow for values slightly
  // outside 0 to 1.
  return 0.5f + 0.75f * sum / total;
}

}  // namespace art
