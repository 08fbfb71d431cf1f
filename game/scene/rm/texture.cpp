#include "game/scene/rm/texture.h"

#ifdef __EMSCRIPTEN__
#include <fstream>
#include <iterator>

#include "game/scene/rm/bmp_image.h"
#else
#include <SDL.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/scene/rm/error.h"

namespace rm {

#ifndef __EMSCRIPTEN__
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL's message for a file it cannot open says only that a parameter is invalid: say why.
[[noreturn]] void ThrowUnreadable(const std::string& file) {
  std::FILE* probe = std::fopen(file.c_str(), "rb");
  if (probe == nullptr) {
    throw Error("cannot read texture '" + file + "': " + std::strerror(errno));
  }
  std::fclose(probe);
  throw Error("cannot read texture '" + file + "': " + SDL_GetError());
}

// Larger pictures than any GL implementation takes; a damaged header claiming more would make
// the reader allocate gigabytes.
constexpr long long kLargestSide = 16384;

// Refuses a file whose header claims a picture larger than kLargestSide on a side.
void CheckClaimedSize(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return;  // the reader reports it
  unsigned char header[26] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, in);
  std::fclose(in);
  if (got < sizeof header || header[0] != 'B' || header[1] != 'M') return;
  auto u16 = [&header](int at) { return header[at] | header[at + 1] << 8; };
  auto i32 = [&header](int at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(header[at]) |
                                     static_cast<std::uint32_t>(header[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(header[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(header[at + 3]) << 24);
  };
  const bool old_header = u16(14) == 12;  // the first OS/2 layout has 16-bit sizes
  const long long width = old_header ? u16(18) : i32(18);
  const long long height = old_header ? u16(20) : i32(22);
  if (width > kLargestSide || height > kLargestSide || height < -kLargestSide) {
    throw Error("cannot read texture '" + file + "': its header claims " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels");
  }
}

}  // namespace

#endif

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
  if (width <= 0 || height <= 0 ||
      rgba_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw Error("texture '" + name_ + "': pixel data does not match its size");
  }
}

#ifdef __EMSCRIPTEN__
// The browser has no SDL: the picture is decoded by our own reader.
Texture Texture::FromFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Error("cannot read texture '" + file + "': " + std::strerror(errno));
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  RgbaImage image = DecodeBmp(bytes, file);
  return Texture(image.width, image.height, std::move(image.pixels), file);
}
#else
Texture Texture::FromFile(const std::string& file) {
  CheckClaimedSize(file);
  Surface loaded(SDL_LoadBMP(file.c_str()));
  if (loaded == nullptr) ThrowUnreadable(file);
  // Byte order R, G, B, A in memory whatever the file's depth or palette.
  Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (rgba == nullptr) {
    throw Error("cannot convert texture '" + file + "': " + SDL_GetError());
  }
  const int width = rgba->w;
  const int height = rgba->h;
  if (width <= 0 || height <= 0) throw Error("texture '" + file + "' has no pixels");
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (SDL_LockSurface(rgba.get()) != 0) {
    throw Error("cannot read texture '" + file + "': " + SDL_GetError());
  }
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * row_bytes,
                source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row_bytes);
  }
  SDL_UnlockSurface(rgba.get());
  return Texture(width, height, std::move(pixels), file);
}

#endif

std::uint32_t Texture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw Error("texture '" + name_ + "': no texel at (" + std::to_string(x) + ", " +
                std::to_string(y) + ")");
  }
  const std::uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace rm
