#pragma once

namespace pondix {

// The version of this build of the game, as the package and --version give it. A replay carries
// the version that recorded it.
const char* GameVersion();

}  // namespace pondix
