/*
 * Turns the built pictures and sounds into plain values that tests can index and compare.
 * LoadPicture and LoadSound resolve a name through BinFile, decode with SDL and copy the result
 * out, so no SDL memory outlives the call. A failed load is recorded without stopping the test:
 * the caller carries on with an empty value and has to check its size before indexing.
 */
#include "media_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace art_media {

std::filesystem::path BinFile(const std::string& name) {
  return std::filesystem::path(PONDIX_BIN_DIR) / name;
}

Picture LoadPicture(const std::string& name) {
  const std::string path = BinFile(name).string();
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(SDL_LoadBMP(path.c_str()),
                                                              SDL_FreeSurface);
  if (!loaded) {
    ADD_FAILURE() << name << ": " << SDL_GetError();
    return {};
  }
  // Alpha is judged on the surface as loaded, because the RGBA32 copy made next has an alpha
  // channel whatever the file held.
  Picture picture{loaded->w, loaded->h, loaded->format->Amask != 0, {}};
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) {
    ADD_FAILURE() << name << ": " << SDL_GetError();
    return {};
  }
  picture.pixels.resize(std::size_t(rgba->w) * rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, which may exceed 4 * w when SDL pads them.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const std::uint8_t* p = row + 4 * x;  // bytes r, g, b, a in memory
      picture.pixels[std::size_t(y) * rgba->w + x] = {p[0], p[1], p[2], p[3]};
    }
  }
  return picture;
}

Sound LoadSound(const std::string& name) {
  const std::string path = BinFile(name).string();
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
    ADD_FAILURE() << name << ": " << SDL_GetError();
    return {};
  }
  Sound sound{format.freq, format.channels, format.format, {}};
  // The length is in bytes and a sample takes two, so 44100 bytes give 22050 samples.
  sound.samples.resize(length / 2);
  std::memcpy(sound.samples.data(), buffer, sound.samples.size() * 2);
  SDL_FreeWAV(buffer);
  return sound;
}

std::vector<char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace art_media
