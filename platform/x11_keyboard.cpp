#include "platform/x11_keyboard.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace platform {

X11Keyboard::~X11Keyboard() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void X11Keyboard::Acquire() {
  if (display_ != nullptr) return;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    throw std::runtime_error("keyboard: cannot open the X display to read the keyboard");
  }
  ReadKeyCodes();
}

void X11Keyboard::ReadKeyCodes() {
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display_, &first, &last);
  int per_code = 0;
  KeySym* keysyms =
      XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per_code);
  if (keysyms == nullptr) {
    throw std::runtime_error("keyboard: cannot read the X server's key map");
  }
  const auto count = static_cast<size_t>(last - first + 1) * static_cast<size_t>(per_code);
  codes_ = KeyCodesFromMapping({first, per_code, {keysyms, count}});
  XFree(keysyms);
}

// The server tells every client of a new key map with a MappingNotify event, which Xlib queues on
// this connection without any event selection (nothing else arrives here).
void X11Keyboard::FollowKeyMapChanges() {
  bool changed = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != MappingNotify) continue;
    XRefreshKeyboardMapping(&event.xmapping);
    if (event.xmapping.request == MappingKeyboard) changed = true;
  }
  if (changed) ReadKeyCodes();
}

void X11Keyboard::GetDeviceState(KeyState& keys) {
  if (display_ == nullptr) throw std::runtime_error("keyboard: the device is not acquired");
  FollowKeyMapChanges();
  XKeymap keymap{};
  XQueryKeymap(display_, keymap.data());
  keys = KeyStateFromXKeymap(keymap, codes_);
}

}  // namespace platform
