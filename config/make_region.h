#pragma once

#include <vector>

#include "config/picture.h"

namespace config {

// One row rectangle of a window outline; right and bottom are exclusive.
struct RegionRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// The outline of the pixels whose colour differs from the top-left pixel's: one rectangle per
// horizontal run of such pixels in each row, rows top to bottom, runs left to right. Empty when
// every pixel has the top-left colour (or the picture is empty): the window then keeps its
// rectangle.
std::vector<RegionRect> MakeRegion(const Picture& picture);

}  // namespace config
