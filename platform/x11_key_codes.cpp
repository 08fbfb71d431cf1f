/*
 * Translates X key codes into the game's scan codes in two steps: a table is built from the
 * server's mapping, then each key bitmap is read through it. Nothing is kept between calls, so a
 * changed mapping needs a new table.
 */
#include "platform/x11_key_codes.h"

#include <X11/keysym.h>

namespace platform {
namespace {

struct GameKey {
  unsigned long keysym;
  int scan_code;
};

constexpr std::array<GameKey, 11> kGameKeys{{
    {XK_Escape, scan::kEscape},
    {XK_Return, scan::kReturn},
    {XK_Shift_R, scan::kRightShift},
    {XK_Home, scan::kHome},
    {XK_Up, scan::kUp},
    {XK_Left, scan::kLeft},
    {XK_Right, scan::kRight},
    {XK_End, scan::kEnd},
    {XK_Down, scan::kDown},
    {XK_Insert, scan::kInsert},
    {XK_Delete, scan::kDelete},
}};

}  // namespace

KeyCodeTable KeyCodesFromMapping(const KeyboardMapping& mapping) {
  KeyCodeTable codes{};
  // Such a mapping gives an all-zero table, which reports no keys; the check also keeps the casts
  // below from wrapping.
  if (mapping.keysyms_per_keycode < 1 || mapping.first_keycode < 0) return codes;
  const auto per_code = static_cast<size_t>(mapping.keysyms_per_keycode);
  for (size_t i = 0; i * per_code < mapping.keysyms.size(); ++i) {
    const size_t keycode = static_cast<size_t>(mapping.first_keycode) + i;
    if (keycode >= codes.size()) break;
    // With first_keycode 8 and 4 symbols per code, i = 3 reads keysyms[12] for key code 11.
    const unsigned long unshifted = mapping.keysyms[i * per_code];
    for (const GameKey& key : kGameKeys) {
      if (key.keysym == unshifted) codes[keycode] = static_cast<uint8_t>(key.scan_code);
    }
  }
  return codes;
}

KeyState KeyStateFromXKeymap(const XKeymap& keymap, const KeyCodeTable& codes) {
  KeyState keys{};
  for (size_t keycode = 0; keycode < codes.size(); ++keycode) {
    if (codes[keycode] == 0) continue;
    const auto byte = static_cast<unsigned char>(keymap[keycode / 8]);
    if (byte & (1u << (keycode % 8))) keys[codes[keycode]] = 0x80;
  }
  return keys;
}

}  // namespace platform
