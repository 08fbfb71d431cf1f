/*
 * Scans every row once and turns each run of pixels unlike the top-left one into a rectangle one
 * pixel high.
 */
#include "config/make_region.h"

namespace config {

std::vector<RegionRect> MakeRegion(const Picture& picture) {
  std::vector<RegionRect> rects;
  if (picture.width <= 0 || picture.height <= 0) return rects;
  const std::uint32_t transparent = picture.at(0, 0);
  for (int y = 0; y < picture.height; ++y) {
    int run_start = -1;
    for (int x = 0; x < picture.width; ++x) {
      const bool kept = picture.at(x, y) != transparent;
      if (kept && run_start < 0) {
        run_start = x;
      } else if (!kept && run_start >= 0) {
        rects.push_back({run_start, y, x, y + 1});
        run_start = -1;
      }
    }
    // A run that reaches the right edge meets no transparent pixel to end it, so it is closed
    // here.
    if (run_start >= 0) rects.push_back({run_start, y, picture.width, y + 1});
  }
  return rects;
}

}  // namespace config
