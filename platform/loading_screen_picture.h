#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
  void operator()(TTF_Font* font) const;
};
using FontPtr = std::unique_ptr<TTF_Font, FontClose>;

// Places of the loading screen's controls, in pixels from the client area's top-left corner.
inline constexpr int kBarLeft = 210;
inline constexpr int kBarTop = 418;
inline constexpr int kBarHeight = 22;
inline constexpr int kStatusLeft = 199;
inline constexpr int kStatusTop = 450;
inline constexpr int kStatusWidth = 253;
inline constexpr int kStatusHeight = 22;

// The loading screen's pictures and font. Any of them may be missing: that part is not drawn.
struct LoadingArt {
  SurfacePtr picture;  // the loading picture, stretched to the client area
  SurfacePtr bar;      // the full progress bar, uncovered from the left by the bar box
  FontPtr font;        // the status line's font

  // Loads loading.bmp and loadbar.bmp from `directory` and the status font (Liberation Sans
  // Bold, 9 point at 96 dots per inch). What cannot be loaded is reported on standard error.
  static LoadingArt Load(const std::filesystem::path& directory);
};

// Draws the loading screen for a client area of width x height into a new RGBA32 surface: the
// picture stretched over the whole area on black, the grey bar box uncovering the bar picture, and
// the status text in silver, centred at the top of its label.
SurfacePtr ComposeLoadingScreen(const LoadingArt& art, const LoadingScreen& screen, int width,
                                int height);

}  // namespace platform
