#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rm {

// A picture read from a .bmp file (8-, 24- or 32-bit). The pixels stay on the CPU as RGBA bytes,
// rows top-down (row 0 is the top of the picture, texture coordinate v = 0); a device uploads
// them the first time it draws with the texture.
class Texture {
 public:
  // Reads the file; throws rm::Error naming the file and the cause.
  static Texture FromFile(const std::string& file);
  // Builds a texture from RGBA bytes (width * height * 4, rows top-down).
  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The file name it was read from (or the name given).
  const std::string& Name() const { return name_; }
  const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
  // The texel at column x, row y (row 0 at the top) as 0xRRGGBBAA; throws rm::Error outside.
  std::uint32_t Pixel(int x, int y) const;

  // The texture's one option: 1 = always sampled bilinearly (smooth), whatever the device's
  // texture quality; 0 (the default) = sampled as the device's texture quality says.
  void SetSmoothing(int on) { smoothing_ = on != 0; }
  bool Smoothing() const { return smoothing_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::string name_;
  bool smoothing_ = false;
};

}  // namespace rm
