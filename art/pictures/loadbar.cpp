// The full progress bar of the loading screen: a glossy green bar with light stripes, its
// rounded corners on the grey of the box it sits in.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace art {

Image LoadBar() {
  constexpr int kWidth = 227, kHeight = 20;
  Canvas canvas(kWidth, kHeight, Rgb255(128, 128, 128));
  const Region bar = RoundedRect(0, 0, kWidth, kHeight, 6);
  const Region inner = RoundedRect(1.5f, 1.5f, kWidth - 1.5f, kHeight - 1.5f, 4.5f);
  canvas.Fill(bar, Rgb255(24, 84, 22));
  canvas.Fill(inner, VerticalGradient(2, kHeight - 2, Rgb255(160, 234, 70), Rgb255(44, 150, 34)));
  // Diagonal stripes, a little lighter, like a candy bar.
  const Region stripes{1.5f, 1.5f, kWidth - 1.5f, kHeight - 1.5f, [&](float x, float y) {
                         return inner.inside(x, y) && std::fmod(x + y + 400, 16.0f) < 7;
                       }};
  canvas.Fill(stripes, Rgb255(255, 255, 200), 0.18f);
  // Gloss on the upper half.
  canvas.Fill(RoundedRect(4, 2.5f, kWidth - 4, 9, 3.5f), Rgb255(255, 255, 255), 0.35f);
  return canvas.ToImage();
}

}  // namespace art
