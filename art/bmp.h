#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace art {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture in memory, rows top-down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Image(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Writes an uncompressed 24-bit Windows bitmap (rows bottom-up, padded to 4 bytes).
void WriteBmp(const std::filesystem::path& file, const Image& image);

}  // namespace art
