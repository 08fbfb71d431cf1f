#pragma once

#include <cstdint>
#include <vector>

namespace config {

// A picture's pixels as 0xRRGGBB, rows top-down, with an opacity per pixel (0 to 255) when the
// picture has one (`alpha` is empty for an opaque picture).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> alpha;

  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The same picture with every pixel of colour `from` changed to `to`.
Picture ReplaceColour(Picture picture, std::uint32_t from, std::uint32_t to);

}  // namespace config
