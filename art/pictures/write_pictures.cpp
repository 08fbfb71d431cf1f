// Writes every picture the game and the settings program load (apart from the settings skin).
#include <string>

#include "art.h"
#include "canvas.h"
#include "pictures.h"

namespace art {

void WritePictures(const std::filesystem::path& dir) {
  const std::vector<Image> caustics = CausticFrames();
  for (int i = 0; i < kCausticFrames; ++i)
    WriteBmp(dir / ("caust" + std::to_string(2 * i) + ".bmp"), caustics[i]);
  WriteBmp(dir / "clouds.bmp", Clouds());
  FontBook fonts;
  WriteBmp(dir / "credits.bmp", Credits(fonts));
  const Image loading = LoadingScreen(fonts);
  WriteBmp(dir / "loading.bmp", loading);
  WriteBmp(dir / "preview.bmp", Downscale(loading, 109, 82));
  WriteBmp(dir / "loadbar.bmp", LoadBar());
  WriteBmp(dir / "icon32.bmp", FrogIcon(32));
  WriteBmp(dir / "icon16.bmp", FrogIcon(16));
}

}  // namespace art
