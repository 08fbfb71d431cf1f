// Writes the settings window's pictures.
#include "art.h"
#include "skin/skin_pictures.h"

namespace art {

void WriteSkinPictures(const std::filesystem::path& dir) {
  WriteBmp(dir / "skin.bmp", SkinPicture());
  WriteBmp(dir / "monitor.bmp", MonitorPicture());
}

}  // namespace art
