/*
 * Paints the loading screen in memory on SDL surfaces, without touching a window. LoadingArt::Load
 * leaves a null pointer for a picture or font it cannot get, and ComposeLoadingScreen tests those
 * pointers while it stacks its layers on black: picture, bar, then status text. The order matters,
 * since later layers cover earlier ones. The returned surface belongs to the caller.
 */
#include "platform/loading_screen_picture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
constexpr int kFontPoints = 9;
constexpr int kScreenDpi = 96;

SurfacePtr LoadPicture(const std::filesystem::path& file) {
  SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
  if (loaded == nullptr) {
    // SDL says only "Parameter 'src' is invalid" for a missing file.
    const std::string cause = std::filesystem::exists(file) ? SDL_GetError() : "no such file";
    std::cerr << "pondix: cannot load the picture " << file << ": " << cause << "\n";
    return nullptr;
  }
  // Pictures are brought to the format of the composed screen once, here, so that drawing them
  // needs no change of pixel format.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return SurfacePtr(converted);
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

void FontClose::operator()(TTF_Font* font) const {
  TTF_CloseFont(font);
  TTF_Quit();  // each open font holds one reference to the font library
}

LoadingArt LoadingArt::Load(const std::filesystem::path& directory) {
  LoadingArt art;
  art.picture = LoadPicture(directory / "loading.bmp");
  art.bar = LoadPicture(directory / "loadbar.bmp");
  if (TTF_Init() != 0) {
    std::cerr << "pondix: cannot start the font library: " << TTF_GetError() << "\n";
    return art;
  }
  // 9 points at 96 dots per inch make 9 * 96 / 72 = 12 pixels.
  TTF_Font* font = TTF_OpenFontDPI(kFontFile, kFontPoints, kScreenDpi, kScreenDpi);
  if (font == nullptr) {
    std::cerr << "pondix: cannot load the font " << kFontFile << ": " << TTF_GetError() << "\n";
    // There is no font whose FontClose would give back the reference taken by TTF_Init, so it is
    // given back here.
    TTF_Quit();
    return art;
  }
  art.font.reset(font);
  return art;
}

SurfacePtr ComposeLoadingScreen(const LoadingArt& art, const LoadingScreen& screen, int width,
                                int height) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!target) throw std::runtime_error(std::string("loading screen: ") + SDL_GetError());
  SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 255));

  if (art.picture) {
    SDL_Rect whole{0, 0, width, height};
    // Copies the pixels as they are instead of mixing them with the black beneath by their alpha.
    SDL_SetSurfaceBlendMode(art.picture.get(), SDL_BLENDMODE_NONE);
    SDL_BlitScaled(art.picture.get(), nullptr, target.get(), &whole);
  }

  if (screen.BarVisible && screen.BarWidth > 0) {
    // The bar picture is drawn at its full size and cut to this box: a BarWidth of 100 shows its
    // columns 0 to 99 at x 210 to 309. Grey remains where the picture is missing or smaller than
    // the box.
    SDL_Rect box{kBarLeft, kBarTop, screen.BarWidth, kBarHeight};
    SDL_FillRect(target.get(), &box, SDL_MapRGBA(target->format, 128, 128, 128, 255));
    if (art.bar) {
      SDL_SetClipRect(target.get(), &box);
      SDL_Rect place{kBarLeft, kBarTop, art.bar->w, art.bar->h};
      SDL_SetSurfaceBlendMode(art.bar.get(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(art.bar.get(), nullptr, target.get(), &place);
      // The clip stays with the surface, so it is lifted or the status text would be cut to the
      // bar box.
      SDL_SetClipRect(target.get(), nullptr);
    }
  }

  if (screen.StatusVisible && art.font && !screen.StatusText.empty()) {
    const SDL_Color silver{192, 192, 192, 255};
    SurfacePtr text(TTF_RenderUTF8_Blended(art.font.get(), screen.StatusText.c_str(), silver));
    if (text) {
      SDL_Rect label{kStatusLeft, kStatusTop, kStatusWidth, kStatusHeight};
      SDL_SetClipRect(target.get(), &label);
      // A text 101 pixels wide starts at 199 + 76 = 275. One 301 wide starts at 199 - 24 = 175,
      // and the clip cuts both its ends equally.
      SDL_Rect place{kStatusLeft + (kStatusWidth - text->w) / 2, kStatusTop, text->w, text->h};
      // The glyphs' smooth edges are held in the alpha channel, so this layer has to be blended.
      SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(text.get(), nullptr, target.get(), &place);
      SDL_SetClipRect(target.get(), nullptr);
    }
  }
  return target;
}

}  // namespace platform
