// The credits board shown below the menu: the game's name, what it is made with, the year.
#include "canvas.h"
#include "frog_art.h"
#include "pictures.h"

namespace art {

// Returns the board as a new image. The fonts come from the caller, so every text size opened here
// stays cached in that book.
Image Credits(FontBook& fonts) {
  constexpr int kWidth = 256, kHeight = 128;
  Canvas canvas(kWidth, kHeight, Rgb255(20, 70, 30));
  // The green panel is inset 3 pixels further than this gold one and its corner radius is 3
  // smaller (9 against 12), so the gold border keeps an even width around the corners.
  canvas.Fill(RoundedRect(3, 3, kWidth - 3, kHeight - 3, 12), Rgb255(250, 210, 70));
  canvas.Fill(RoundedRect(6, 6, kWidth - 6, kHeight - 6, 9),
              VerticalGradient(6, kHeight - 6, Rgb255(46, 136, 56), Rgb255(22, 84, 36)));

  // Gradient positions are canvas rows, not offsets within the text, so moving the title away from
  // top 8 means moving 8 and 40 with it.
  const Paint gold = VerticalGradient(8, 40, Rgb255(255, 240, 110), Rgb255(255, 160, 40));
  const Paint white = [](float, float) { return Rgb255(255, 255, 255); };
  const Paint pale = [](float, float) { return Rgb255(210, 240, 190); };
  const Color rim = Rgb255(12, 50, 18);
  DrawText(canvas, fonts, "Pondix", 128, 8, {34, gold, 2, rim, 2, 0.5f});
  // The two faces sit 88 pixels either side of the centre at x = 128. They go without fine detail,
  // as a nostril would be under half a pixel in radius at this width.
  DrawFrogFace(canvas, 40, 29, 24, false);
  DrawFrogFace(canvas, 216, 29, 24, false);
  DrawText(canvas, fonts, "made with", 128, 49, {12, pale});
  DrawText(canvas, fonts, "SDL2 \u2022 OpenGL \u2022 assimp", 128, 65, {15, white, 1, rim});
  DrawText(canvas, fonts, "OpenAL Soft \u2022 FLTK", 128, 84, {15, white, 1, rim});
  DrawText(canvas, fonts, "\u00a9 2026", 128, 104, {13, pale});
  return canvas.ToImage();
}

}  // namespace art
