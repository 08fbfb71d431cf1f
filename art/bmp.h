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

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A picture with an alpha channel (0 transparent, 255 opaque), rows top-down.
struct ImageRgba {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  ImageRgba(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  Rgba& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Writes an uncompressed 24-bit Windows bitmap (rows bottom-up, padded to 4 bytes).
void WriteBmp(const std::filesystem::path& file, const Image& image);

// Writes a 32-bit Windows bitmap with alpha: a version 4 header whose bit fields name the
// red, green, blue and alpha masks explicitly, so readers keep the alpha channel.
void WriteBmp(const std::filesystem::path& file, const ImageRgba& image);

}  // namespace art
