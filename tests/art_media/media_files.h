#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Reads the generated pictures and sounds through SDL, as the game does.
namespace art_media {

std::filesystem::path BinFile(const std::string& name);

struct Pixel {
  int r = 0, g = 0, b = 0, a = 255;
};

struct Picture {
  int width = 0;
  int height = 0;
  bool has_alpha = false;
  std::vector<Pixel> pixels;  // rows top-down
  const Pixel& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Loads with SDL_LoadBMP; fails the calling test (and returns an empty picture) when it cannot.
Picture LoadPicture(const std::string& name);

struct Sound {
  int rate = 0;
  int channels = 0;
  std::uint16_t format = 0;
  std::vector<std::int16_t> samples;
  double seconds() const { return rate ? double(samples.size()) / rate / channels : 0; }
};

// Loads with SDL_LoadWAV; fails the calling test (and returns an empty sound) when it cannot.
Sound LoadSound(const std::string& name);

std::vector<char> ReadBytes(const std::filesystem::path& file);

}  // namespace art_media
