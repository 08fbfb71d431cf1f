// The skin: every pixel that is not pure black belongs to the window, so the panel never uses
// black and its edges are hard (no blending into the margin).
#include <algorithm>
#include <cmath>

#include "skin/skin_pictures.h"

namespace art {
namespace {

constexpr int kWidth = 280;
constexpr int kHeight = 180;
constexpr int kMargin = 3;
constexpr int kLeft = kMargin, kTop = kMargin;                                 // first panel pixel
constexpr int kRight = kWidth - kMargin - 1, kBottom = kHeight - kMargin - 1;  // last panel pixel
constexpr int kCornerRadius = 12;
constexpr int kStripBottom = 20;  // last row of the title strip
constexpr int kLineRow = 21;      // the dark line under it
// The gap between the title strip and the close button's tab, down to the dark line.
constexpr int kGapLeft = 245, kGapRight = 249, kGapBottom = kStripBottom;

bool InCircle(int x, int y, double cx, double cy, double r) {
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= r * r;
}

bool InPanel(int x, int y) {
  if (x < kLeft || x > kRight || y < kTop || y > kBottom) return false;
  const double r = kCornerRadius;
  if (x < kLeft + r && y < kTop + r && !InCircle(x, y, kLeft + r, kTop + r, r)) return false;
  if (x > kRight - r && y > kBottom - r && !InCircle(x, y, kRight + 1 - r, kBottom + 1 - r, r)) {
    return false;
  }
  return true;
}

bool InGap(int x, int y) {
  return x >= kGapLeft && x <= kGapRight && y <= kGapBottom;
}

Rgb Lerp(Rgb a, Rgb b, double t) {
  auto mix = [t](int p, int q) { return std::uint8_t(std::lround(p + (q - p) * t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb StripColour(int y) {
  const double t = double(y - kTop) / (kStripBottom - kTop);
  return t < 0.5 ? Lerp({96, 204, 40}, {51, 170, 0}, t * 2)
                 : Lerp({51, 170, 0}, {38, 140, 0}, (t - 0.5) * 2);
}

}  // namespace

Image SkinPicture() {
  Image image(kWidth, kHeight, Rgb{0, 0, 0});
  const Rgb body{0, 70, 3}, line{0, 34, 1}, light{40, 120, 30}, shade{0, 44, 2};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!InPanel(x, y) || InGap(x, y)) continue;
      Rgb c = y <= kStripBottom ? StripColour(y) : y == kLineRow ? line : body;
      // A bevel: light where the panel edge faces up or left, dark where it faces down or right.
      const bool edge_up = !InPanel(x, y - 1) || InGap(x, y - 1);
      const bool edge_left = !InPanel(x - 1, y) || InGap(x - 1, y);
      const bool edge_down = !InPanel(x, y + 1);
      const bool edge_right = !InPanel(x + 1, y) || InGap(x + 1, y);
      if (y > kLineRow && (edge_left || edge_up)) c = light;
      if (y <= kStripBottom && (edge_left || edge_up)) c = Lerp(c, {210, 255, 160}, 0.6);
      if (edge_down || edge_right) c = y <= kStripBottom ? Lerp(c, line, 0.5) : shade;
      image.at(x, y) = c;
    }
  }
  return image;
}

}  // namespace art
