/*
 * Returns the PONDIX_VERSION macro, whose value is fixed at compile time.
 */
#include "game/shell/game_version.h"

namespace pondix {

const char* GameVersion() {
  return PONDIX_VERSION;
}

}  // namespace pondix
