#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace platform {

// The X server's key bitmap: bit k of byte k / 8 is set while key code k is down.
using XKeymap = std::array<char, 32>;

// For each X key code, the scan code of the game key it carries (0: none of the game's keys).
using KeyCodeTable = std::array<uint8_t, 256>;

// The server's keyboard mapping as XGetKeyboardMapping returns it: for each key code from
// `first_keycode` on, `keysyms_per_keycode` key symbols in a row.
struct KeyboardMapping {
  int first_keycode = 8;
  int keysyms_per_keycode = 1;
  std::span<const unsigned long> keysyms;
};

// Finds the game's keys (Escape, Return, Shift_R, the arrows, Home, End, Insert, Delete) by the
// first, unshifted key symbol of each key code, so they work whatever codes the server's key map
// gives them. A symbol on several keys counts on each; a symbol reached only with a modifier
// does not count.
KeyCodeTable KeyCodesFromMapping(const KeyboardMapping& mapping);

// Turns the server's key bitmap into key states by scan code. Only the key codes the table names
// are reported; every other byte stays 0.
KeyState KeyStateFromXKeymap(const XKeymap& keymap, const KeyCodeTable& codes);

}  // namespace platform
