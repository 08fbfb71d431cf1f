// The river's caustic light net: two layers of cell edges whose sites circle once per loop,
// computed on a torus so every frame tiles and the last frame flows back into the first.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

// The sites of every cell of a layer at loop phase t in [0, 1), row by row: each one circles
// once per loop around its own place in its cell.
std::vector<Point> Sites(const Layer& layer, float t) {
  std::vector<Point> sites;
  for (int j = 0; j < layer.cells; ++j)
    for (int i = 0; i < layer.cells; ++i) {
      const float h1 = LatticeHash(i, j, layer.seed), h2 = LatticeHash(i, j, layer.seed + 1);
      const float h3 = LatticeHash(i, j, layer.seed + 2), h4 = LatticeHash(i, j, layer.seed + 3);
      const float turn = kTau * (t * (h4 < 0.5f ? 1.0f : -1.0f) + h3);
      sites.push_back({i + 0.22f + 0.56f * h1 + 0.16f * std::cos(turn),
                       j + 0.22f + 0.56f * h2 + 0.16f * std::sin(turn)});
    }
  return sites;
}

// Brightness of the layer's net at pixel (px, py): 1 on an edge between two cells.
float NetLight(const Layer& layer, const std::vector<Point>& sites, float px, float py, float t) {
  const int n = layer.cells;
  const float g = float(n);
  float u = px * g / kSize, v = py * g / kSize;
  // A gentle periodic swirl bends the straight cell edges into wavy ones.
  const float wu =
      std::sin(kTau * (2 * v / g + t) + 1.3f) + 0.5f * std::sin(kTau * (3 * u / g - t));
  const float wv =
      std::sin(kTau * (2 * u / g - t) + 0.4f) + 0.5f * std::cos(kTau * (3 * v / g + t));
  u += layer.warp * wu;
  v += layer.warp * wv;

  // The two nearest sites on the torus (squared distances until the end).
  const int cu = int(std::floor(u)), cv = int(std::floor(v));
  float f1 = 1e9f, f2 = 1e9f;
  for (int j = cv - 2; j <= cv + 2; ++j)
    for (int i = cu - 2; i <= cu + 2; ++i) {
      const int wi = ((i % n) + n) % n, wj = ((j % n) + n) % n;
      const Point& s = sites[std::size_t(wj * n + wi)];
      const float dx = s.x + float(i - wi) - u, dy = s.y + float(j - wj) - v;
      const float d = dx * dx + dy * dy;
      if (d < f1) {
        f2 = f1;
        f1 = d;
      } else if (d < f2) {
        f2 = d;
      }
    }
  const float edge = (std::sqrt(f2) - std::sqrt(f1)) * kSize / g;  // pixels from an edge, roughly
  const float line = std::exp(-(edge / layer.line_width) * (edge / layer.line_width));
  const float glow = std::exp(-edge / (3 * layer.line_width));
  return layer.strength * (0.75f * line + 0.3f * glow);
}

}  // namespace

std::vector<Image> CausticFrames() {
  const Layer main_net{5, 9001, 1.9f, 0.1f, 0.85f};
  const Layer second_net{4, 7013, 1.5f, 0.14f, 0.5f};
  const Color deep = Rgb255(14, 84, 112), shallow = Rgb255(30, 122, 128);
  const Color light = Rgb255(200, 250, 238);

  // The water's own colour varies gently and stays put; the light net moves over it.
  std::vector<Color> water(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float shade = PeriodicFbm((x + 0.5f) / 32, (y + 0.5f) / 32, 4, 3, 77);
      water[y * kSize + x] = Mix(deep, shallow, std::clamp(shade * 1.4f - 0.2f, 0.0f, 1.0f));
    }

  std::vector<Image> frames;
  for (int frame = 0; frame < kCausticFrames; ++frame) {
    const float t = float(frame) / kCausticFrames;
    const std::vector<Point> main_sites = Sites(main_net, t), second_sites = Sites(second_net, t);
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float a = NetLight(main_net, main_sites, px, py, t);
        const float b = NetLight(second_net, second_sites, px, py, t);
        const float amount = std::clamp(1 - (1 - a) * (1 - b), 0.0f, 1.0f);
        image.at(x, y) = ToRgb(Mix(water[y * kSize + x], light, amount));
      }
    frames.push_back(std::move(image));
  }
  return frames;
}

}  // namespace art
