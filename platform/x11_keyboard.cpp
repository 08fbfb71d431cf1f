#include "platform/x11_keyboard.h"

#include <X11/Xlib.h>

#include <stdexcept>
#include <utility>

namespace platform {
namespace {

struct KeyMapping {
  int x_keycode;
  int scan_code;
};

// Evdev key codes of the X server (the same on every current X server) for the game's keys.
constexpr std::array<KeyMapping, 11> kMappings{{
    {9, scan::kEscape},
    {36, scan::kReturn},
    {62, scan::kRightShift},
    {110, scan::kHome},
    {111, scan::kUp},
    {113, scan::kLeft},
    {114, scan::kRight},
    {115, scan::kEnd},
    {116, scan::kDown},
    {118, scan::kInsert},
    {119, scan::kDelete},
}};

}  // namespace

KeyState KeyStateFromXKeymap(const XKeymap& keymap) {
  KeyState keys{};
  for (const KeyMapping& m : kMappings) {
    const auto byte = static_cast<unsigned char>(keymap[m.x_keycode / 8]);
    if (byte & (1u << (m.x_keycode % 8))) keys[m.scan_code] = 0x80;
  }
  return keys;
}

X11Keyboard::~X11Keyboard() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void X11Keyboard::Acquire() {
  if (display_ != nullptr) return;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    throw std::runtime_error("keyboard: cannot open the X display to read the keyboard");
  }
}

void X11Keyboard::GetDeviceState(KeyState& keys) {
  if (display_ == nullptr) throw std::runtime_error("keyboard: the device is not acquired");
  XKeymap keymap{};
  XQueryKeymap(display_, keymap.data());
  keys = KeyStateFromXKeymap(keymap);
}

}  // namespace platform
