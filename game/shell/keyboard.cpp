#include "game/shell/keyboard.h"

namespace pondix {

void InitKeyboard(Game& game) {
  // The X keyboard reads the server's keymap: it needs no window and no exclusive access, and it
  // sees keys held while another window has the focus.
  game.platform.keyboard.Acquire();
}

}  // namespace pondix
