// Writes the desktop icons: the frog's face drawn afresh at each size the icon theme offers.
#include <string>

#include "art.h"
#include "pictures.h"
#include "png.h"

namespace art {

void WriteDesktopIcons(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (int size : kDesktopIconSizes)
    WritePng(dir / ("icon" + std::to_string(size) + ".png"), FrogIcon(size));
}

}  // namespace art
