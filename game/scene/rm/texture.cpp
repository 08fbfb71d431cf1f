/*
 * Holds a picture as RGBA bytes, decoded from a file or given by the caller. Both ways end in the
 * constructor, which checks the size that later pixel lookups rely on.
 */
#include "game/scene/rm/texture.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/scene/rm/bmp_image.h"
#include "game/scene/rm/error.h"

namespace rm {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
  // The arguments were moved from, so the members are tested. The casts keep the product out of
  // int, which 32768 x 65536 would already overflow.
  if (width <= 0 || height <= 0 ||
      rgba_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw Error("texture '" + name_ + "': pixel data does not match its size");
  }
}

// Decoded by our own reader, the same on the desktop, in the browser and in the headless check.
Texture Texture::FromFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Error("cannot read texture '" + file + "': " + std::strerror(errno));
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // Reached after the copy, since a failed read otherwise looks like a short file.
  if (in.bad()) throw Error("cannot read texture '" + file + "': " + std::strerror(errno));
  RgbaImage image = DecodeBmp(bytes, file);
  return Texture(image.width, image.height, std::move(image.pixels), file);
}

std::uint32_t Texture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw Error("texture '" + name_ + "': no texel at (" + std::to_string(x) + ", " +
                std::to_string(y) + ")");
  }
  // Four bytes per texel: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  // Shifts give the same value on any byte order: 255, 128, 0, 255 becomes 0xFF8000FF.
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace rm
