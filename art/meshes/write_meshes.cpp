// Temporary: writes nothing yet; replaced by the real generator of this folder.
#include "art.h"

namespace art {

void WriteMeshes(const std::filesystem::path&) {}

}  // namespace art
