/*
 * Renders lines of text with SDL_ttf into coverage masks and composites them onto a canvas. The
 * font book opens each size once and reuses it, and its lifetime brackets that of the font engine.
 * Drawing a styled text asks it for a plain mask and, when an outline or shadow is wanted, a
 * second, wider one, then stamps shadow, outline and fill in that order. Failures in the font
 * engine or the conversion are thrown as runtime errors.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

namespace art {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

}  // namespace

// Owns one open font. The pointer stays null if opening fails, and the destructor then has nothing
// to close.
struct FontBook::Face {
  int size = 0;
  TTF_Font* font = nullptr;
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
};

FontBook::FontBook() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font engine: ") + TTF_GetError());
}

FontBook::~FontBook() {
  // Fonts must be closed while the engine is still running. Left to the member's own destructor,
  // this would happen after TTF_Quit.
  faces_.clear();
  TTF_Quit();
}

TTF_Font* FontBook::Open(int size) {
  for (const auto& f : faces_)
    if (f->size == size) return f->font;
  auto face = std::make_unique<Face>();
  face->size = size;
  face->font = TTF_OpenFont(kFontFile, size);
  if (!face->font)
    throw std::runtime_error(std::string("cannot open font ") + kFontFile + ": " + TTF_GetError());
  TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
  // Stored only after a successful open, so a failed size is not cached and a later call tries
  // again.
  faces_.push_back(std::move(face));
  return faces_.back()->font;
}

TextMask FontBook::Render(const std::string& utf8, int size, int outline) {
  TTF_Font* font = Open(size);
  TTF_SetFontOutline(font, outline);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  // The outline is a setting of the shared, cached font, so it is reset before the error check;
  // otherwise a throw would leave later texts of this size outlined.
  TTF_SetFontOutline(font, 0);
  if (!surface) throw std::runtime_error("cannot render text \"" + utf8 + "\": " + TTF_GetError());
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned(surface, SDL_FreeSurface);
  // In this format alpha is the top byte of each pixel. The text is rendered in white, so alpha
  // alone carries the glyph coverage, and 255 becomes 1.0.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted(argb, SDL_FreeSurface);

  TextMask mask{argb->w, argb->h, std::vector<float>(std::size_t(argb->w) * argb->h)};
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found through the pitch, which counts bytes and may include padding beyond the
    // width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + std::size_t(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      mask.coverage[std::size_t(y) * argb->w + x] = float(row[x] >> 24) / 255.0f;
  }
  return mask;
}

void Stamp(Canvas& canvas, const TextMask& mask, float left, float top, const Paint& paint,
           float opacity) {
  // Rounding to whole pixels maps each mask value to one canvas pixel, so glyph edges aren't
  // resampled. The paint is asked for its colour at pixel centres, in canvas coordinates.
  const int ox = int(std::lround(left)), oy = int(std::lround(top));
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const float c = mask.at(x, y);
      if (c > 0) canvas.Blend(ox + x, oy + y, paint(ox + x + 0.5f, oy + y + 0.5f), c * opacity);
    }
}

void DrawText(Canvas& canvas, FontBook& fonts, const std::string& utf8, float cx, float top,
              const TextStyle& style) {
  const TextMask fill = fonts.Render(utf8, style.size);
  const float left = cx - fill.width / 2.0f;
  if (style.outline > 0 || style.shadow_opacity > 0) {
    const TextMask outer = fonts.Render(utf8, style.size, style.outline);
    // The outlined mask is larger by the outline width on every side, so it starts that much
    // further up and left to stay aligned with the fill.
    const float ol = left - style.outline, ot = top - style.outline;
    if (style.shadow_opacity > 0)
      Stamp(
          canvas, outer, ol + style.shadow_offset, ot + style.shadow_offset,
          [](float, float) { return Color{}; }, style.shadow_opacity);
    if (style.outline > 0)
      Stamp(canvas, outer, ol, ot, [&](float, float) { return style.outline_color; });
  }
  Stamp(canvas, fill, left, top, style.fill);
}

}  // namespace art
