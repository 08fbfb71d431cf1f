// A light grey desktop monitor on a stand. The screen and everything around the monitor are the
// key colour, which the settings window replaces by its own background.
#include <cmath>

#include "skin/skin_pictures.h"

namespace art {
namespace {

constexpr int kWidth = 131;
constexpr int kHeight = 104;
// The screen opening, where the window shows the small loading screen.
constexpr int kScreenX = 11, kScreenY = 9, kScreenW = 109, kScreenH = 82;

struct Box {
  int left, top, right, bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Inside a box with corners rounded by `r` pixels.
bool InRounded(const Box& b, int r, int x, int y) {
  if (!b.Contains(x, y)) return false;
  const double cx = x < b.left + r ? b.left + r : x > b.right - r ? b.right + 1 - r : x + 0.5;
  const double cy = y < b.top + r ? b.top + r : y > b.bottom - r ? b.bottom + 1 - r : y + 0.5;
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= double(r) * r;
}

Rgb Shade(Rgb c, int by) {
  auto clamp = [](int v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {clamp(c.r + by), clamp(c.g + by), clamp(c.b + by)};
}

}  // namespace

Image MonitorPicture() {
  Image image(kWidth, kHeight, kMonitorKey);
  const Rgb plastic{212, 208, 196};
  const Box casing{3, 1, 127, 97};
  const Box lip{kScreenX - 2, kScreenY - 2, kScreenX + kScreenW + 1, kScreenY + kScreenH + 1};
  const Box screen{kScreenX, kScreenY, kScreenX + kScreenW - 1, kScreenY + kScreenH - 1};

  // The stand: a neck and a wide foot, drawn first so the casing overlaps the neck's top.
  for (int y = 96; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool neck = y <= 99 && x >= 54 && x <= 76;
      const double half_foot = 22 + (y - 99) * 3;  // widens toward the desk
      const bool foot = y >= 99 && std::abs(x + 0.5 - 65.5) <= half_foot;
      if (neck) image.at(x, y) = Shade(plastic, -40 - (y - 96) * 4);
      if (foot) image.at(x, y) = Shade(plastic, y == 99 ? 20 : y == kHeight - 1 ? -70 : -18);
    }
  }

  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!InRounded(casing, 5, x, y)) continue;
      Rgb c = plastic;
      // Soft light from the top left: brighter top rows, darker bottom rows and right side.
      c = Shade(c, 14 - (y - casing.top) * 24 / (casing.bottom - casing.top));
      if (!InRounded(casing, 5, x - 1, y) || !InRounded(casing, 5, x, y - 1))
        c = Shade(plastic, 38);
      if (!InRounded(casing, 5, x + 1, y) || !InRounded(casing, 5, x, y + 1))
        c = Shade(plastic, -70);
      if (lip.Contains(x, y)) {
        // A recessed bezel: dark on top and left, light on bottom and right.
        const bool upper_left = x <= lip.left || y <= lip.top;
        c = upper_left ? Shade(plastic, -90) : Shade(plastic, 26);
        if (x == lip.left + 1 || y == lip.top + 1 || x == lip.right - 1 || y == lip.bottom - 1) {
          c = Rgb{52, 54, 58};
        }
      }
      if (screen.Contains(x, y)) c = kMonitorKey;
      image.at(x, y) = c;
    }
  }

  // Badge, vents and a green power light on the chin under the screen.
  for (int x = 57; x <= 73; ++x) image.at(x, 94) = Shade(plastic, -55);
  for (int x = 16; x <= 36; x += 4) {
    image.at(x, 94) = Shade(plastic, -45);
    image.at(x + 1, 94) = Shade(plastic, -45);
  }
  for (int y = 93; y <= 95; ++y) {
    for (int x = 113; x <= 115; ++x) image.at(x, y) = Rgb{40, 220, 60};
  }
  image.at(118, 94) = Shade(plastic, -60);
  return image;
}

}  // namespace art
