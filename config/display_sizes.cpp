/*
 * Finds a size by its exact width text and tests whether a window is too tall; a height equal to
 * the desktop's still fits.
 */
#include "config/display_sizes.h"

namespace config {

std::optional<int> SizeIndexForWidth(std::string_view width_line) {
  for (std::size_t i = 0; i < kDisplaySizes.size(); ++i) {
    if (kDisplaySizes[i].width == width_line) return int(i);
  }
  return std::nullopt;
}

bool DesktopTooSmall(const DisplaySize& size, int desktop_height, bool fullscreen) {
  return !fullscreen && size.height_pixels > desktop_height;
}

}  // namespace config
