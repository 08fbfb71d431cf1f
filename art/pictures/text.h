#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

struct _TTF_Font;

namespace art {

// Glyph coverage of a rendered line of text, rows top-down, values 0..1.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<float> coverage;
  float at(int x, int y) const { return coverage[std::size_t(y) * width + x]; }
};

// The font used for every text in our pictures (Liberation Sans Bold), opened per size.
// Owns the font engine for its lifetime.
class FontBook {
 public:
  FontBook();
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // `size` is the font size in pixels; `outline` widens every stroke by that many pixels.
  TextMask Render(const std::string& utf8, int size, int outline = 0);

 private:
  struct Face;
  std::vector<std::unique_ptr<Face>> faces_;
  _TTF_Font* Open(int size);
};

// Composites the mask onto the canvas with its top-left corner at (left, top).
void Stamp(Canvas& canvas, const TextMask& mask, float left, float top, const Paint& paint,
           float opacity = 1);

// A title-style text: a soft drop shadow, a dark outline and a painted fill, centred on cx,
// its fill's top at `top`.
struct TextStyle {
  int size = 12;
  Paint fill;
  int outline = 0;
  Color outline_color{};
  float shadow_offset = 0;
  float shadow_opacity = 0;
};
void DrawText(Canvas& canvas, FontBook& fonts, const std::string& utf8, float cx, float top,
              const TextStyle& style);

}  // namespace art
