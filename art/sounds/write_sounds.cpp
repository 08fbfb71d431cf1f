// Temporary: writes nothing yet; replaced by the real generator of this folder.
#include "art.h"

namespace art {

void WriteSounds(const std::filesystem::path&) {}

}  // namespace art
