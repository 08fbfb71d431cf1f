#include "platform/x11_keyboard.h"

#include <X11/XKBlib.h>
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
  // Servers with the keyboard extension tell of a new key map only to clients that ask.
  int opcode = 0, error_base = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(display_, &opcode, &xkb_event_base_, &error_base, &major, &minor)) {
    const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display_, XkbUseCoreKbd, changes, changes);
  } else {
    xkb_event_base_ = -1;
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

// A new key map arrives as one of the keyboard extension's events selected above or, on a server
// without the extension, as a core MappingNotify (sent to every client). Nothing else arrives on
// this connection.
void X11Keyboard::FollowKeyMapChanges() {
  bool changed = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (xkb_event_base_ >= 0 && event.type == xkb_event_base_) {
      changed = true;
    } else if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request == MappingKeyboard) changed = true;
    }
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
