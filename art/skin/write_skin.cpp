// Temporary: writes nothing yet; replaced by the real generator of this folder.
#include "art.h"

namespace art {

void WriteSkinPictures(const std::filesystem::path&) {}

}  // namespace art
