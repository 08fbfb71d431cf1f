// Soft white clouds on a blue sky, tiling in both directions.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "noise.h"
#include "pictures.h"

namespace art {
namespace {

constexpr int kSize = 256;
constexpr int kCells = 4;  // base lattice cells across the picture

float SmoothStep(float a, float b, float v) {
  const float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Density(float x, float y, int octaves) {
  return PeriodicFbm(x * kCells / kSize, y * kCells / kSize, kCells, octaves, 4242);
}

}  // namespace

Image Clouds() {
  const Color sky_a = Rgb255(74, 142, 226), sky_b = Rgb255(104, 170, 240);
  const Color white = Rgb255(255, 255, 255), shadow = Rgb255(196, 212, 232);
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = Density(px, py, 5);
      // Light from one side: where the broad shape thins toward the light, the cloud is brighter.
      const float broad = Density(px, py, 3);
      const float lit = std::clamp((broad - Density(px + 8, py + 8, 3)) * 5 + 0.65f, 0.0f, 1.0f);
      const float cover = SmoothStep(0.5f, 0.64f, d);
      const float haze = PeriodicFbm(px * 2 / kSize, py * 2 / kSize, 2, 2, 99);
      const Color sky = Mix(sky_a, sky_b, std::clamp(haze * 1.5f - 0.25f, 0.0f, 1.0f));
      const Color cloud = Mix(shadow, white, lit);
      const Color c = Mix(sky, cloud, cover);
      image.at(x, y) = ToRgb(c);
    }
  return image;
}

}  // namespace art
