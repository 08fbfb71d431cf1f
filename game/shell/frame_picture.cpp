/*
 * Turns a FRAME:FILE request from the environment into a FramePicture and writes RGBA pixels out
 * as a PPM, reporting bad input as nullopt or false.
 */
#include "game/shell/frame_picture.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace pondix {

std::optional<FramePicture> FramePictureFromEnvironment() {
  const char* asked = std::getenv("PONDIX_TEST_PICTURE");
  if (asked == nullptr) return std::nullopt;
  const std::string text = asked;
  // The first colon splits, so "12:a:b" means frame 12 and file "a:b".
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  FramePicture picture;
  try {
    std::size_t used = 0;
    picture.frame = std::stoll(text.substr(0, colon), &used);
    // stoll stops quietly at a stray character: "12x:f" uses 2 characters with the colon at 3, and
    // is refused.
    if (used != colon || picture.frame == 0) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  picture.file = text.substr(colon + 1);
  return picture;
}

bool WritePpm(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
  }
  // Closed before the test, so a failed final flush also returns false.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace pondix
