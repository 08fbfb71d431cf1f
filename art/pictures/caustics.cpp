// The river's caustic light net: two layers of cell edges whose sites circle once per loop,
// computed on a torus so every frame tiles and the last frame flows back into the first.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas.h"
#include "noise.h"
#include "pictures.h"

namespace art {
namespace {

constexpr int kSize = 128;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

struct Layer {
  int cells;  // cells per side of the texture
  std::uint32_t seed;
  float line_width;  // pixels
  float warp;        // cell units
  float strength;
};

struct Point {
  float x, y;
};

// The site of cell (i, j) at loop phase t in [0, 1); cell indices are already wrapped.
Point Site(const Layer& layer, int i, int j, float t) {
  const float h1 = LatticeHash(i, j, layer.seed), h2 = LatticeHash(i, j, layer.seed + 1);
  const float h3 = LatticeHash(i, j, layer.seed + 2), h4 = LatticeHash(i, j, layer.seed + 3);
  const float turn = kTau * (t * (h4 < 0.5f ? 1.0f : -1.0f) + h3);
  return {i + 0.22f + 0.56f * h1 + 0.16f * std::cos(turn),
          j + 0.22f + 0.56f * h2 + 0.16f * std::sin(turn)};
}

// Brightness of the layer's net at pixel (px, py): 1 on an edge between two cells.
float NetLight(const Layer& layer, float px, float py, float t) {
  const float g = float(layer.cells);
  float u = px * g / kSize, v = py * g / kSize;
  // A gentle periodic swirl bends the straight cell edges into wavy ones.
  const float wu =
      std::sin(kTau * (2 * v / g + t) + 1.3f) + 0.5f * std::sin(kTau * (3 * u / g - t));
  const float wv =
      std::sin(kTau * (2 * u / g - t) + 0.4f) + 0.5f * std::cos(kTau * (3 * v / g + t));
  u += layer.warp * wu;
  v += layer.warp * wv;

  const int cu = int(std::floor(u)), cv = int(std::floor(v));
  float f1 = 1e9f, f2 = 1e9f;
  for (int dj = -2; dj <= 2; ++dj)
    for (int di = -2; di <= 2; ++di) {
      const int i = cu + di, j = cv + dj;
      const int wi = ((i % layer.cells) + layer.cells) % layer.cells;
      const int wj = ((j % layer.cells) + layer.cells) % layer.cells;
      Point s = Site(layer, wi, wj, t);
      s.x += float(i - wi);
      s.y += float(j - wj);
      const float d = std::hypot(s.x - u, s.y - v);
      if (d < f1) {
        f2 = f1;
        f1 = d;
      } else if (d < f2) {
        f2 = d;
      }
    }
  const float edge = (f2 - f1) * kSize / g;  // pixels from the nearest cell edge, roughly
  const float line = std::exp(-(edge / layer.line_width) * (edge / layer.line_width));
  const float glow = std::exp(-edge / (3 * layer.line_width));
  return layer.strength * (0.75f * line + 0.3f * glow);
}

}  // namespace

Image CausticFrame(int frame) {
  const float t = float(frame) / kCausticFrames;
  const Layer coarse{5, 9001, 1.9f, 0.1f, 0.85f};
  const Layer fine{4, 7013, 1.5f, 0.14f, 0.5f};
  const Color deep = Rgb255(14, 84, 112), shallow = Rgb255(30, 122, 128);
  const Color light = Rgb255(200, 250, 238);

  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float shade = PeriodicFbm(px / 32, py / 32, 4, 3, 77);
      const Color base = Mix(deep, shallow, std::clamp(shade * 1.4f - 0.2f, 0.0f, 1.0f));
      const float a = NetLight(coarse, px, py, t), b = NetLight(fine, px, py, t);
      const float light_amount = std::clamp(1 - (1 - a) * (1 - b), 0.0f, 1.0f);
      const Color c = Mix(base, light, light_amount);
      image.at(x, y) = ToRgb(c);
    }
  return image;
}

}  // namespace art
