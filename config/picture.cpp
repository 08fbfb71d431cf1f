/*
 * Recolours a picture by exact match on whole pixel values, leaving opacity alone.
 */
#include "config/picture.h"

#include <algorithm>

namespace config {

Picture ReplaceColour(Picture picture, std::uint32_t from, std::uint32_t to) {
  std::replace(picture.pixels.begin(), picture.pixels.end(), from, to);
  return picture;
}

}  // namespace config
