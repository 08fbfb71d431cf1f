// The window icon: a frog's face on a transparent ground.
#include "canvas.h"
#include "frog_art.h"
#include "pictures.h"

namespace art {

ImageRgba FrogIcon(int size) {
  // Transparent pixels carry the settings window's dark green, so a reader that ignores the
  // alpha channel still shows a tidy square.
  Canvas canvas(size, size, Rgb255(0, 64, 0), 0);
  const float s = float(size) / 32;
  DrawFrogFace(canvas, 16 * s, 19.5f * s, 29 * s, size >= 32);
  return canvas.ToImageRgba();
}

}  // namespace art
