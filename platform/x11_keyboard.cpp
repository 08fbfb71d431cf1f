#include "platform/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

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
  // Raw events reach a client that selects them on the root window whichever window has the
  // focus, and from 2.1 on also while another client grabs the keyboard.
  int event = 0, error = 0;
  major = 2;
  minor = 1;
  if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) &&
      XIQueryVersion(display_, &major, &minor) == Success && (major > 2 || minor >= 1)) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    input_extension_ = opcode;
  }
  ReadKeyCodes();
  // Read after the selections have reached the server (the query waits for its reply), so no
  // change is missed between the two.
  XQueryKeymap(display_, keymap_.data());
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

// Only what was selected above arrives on this connection: raw key events, the keyboard
// extension's key map events and, on a server without that extension, a core MappingNotify (sent
// to every client).
void X11Keyboard::TakeEvents() {
  bool new_key_map = false;
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (xkb_event_base_ >= 0 && event.type == xkb_event_base_) {
      new_key_map = true;
      continue;
    }
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request == MappingKeyboard) new_key_map = true;
      continue;
    }
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != input_extension_ ||
        !XGetEventData(display_, &cookie)) {
      continue;
    }
    const int code = static_cast<const XIRawEvent*>(cookie.data)->detail;
    if (code >= 0 && code < static_cast<int>(keymap_.size() * 8)) {
      const auto bit = static_cast<unsigned char>(1u << (code % 8));
      auto& byte = reinterpret_cast<unsigned char&>(keymap_[static_cast<std::size_t>(code / 8)]);
      byte = static_cast<unsigned char>(cookie.evtype == XI_RawKeyPress ? byte | bit : byte & ~bit);
    }
    XFreeEventData(display_, &cookie);
  }
  if (new_key_map) ReadKeyCodes();
}

void X11Keyboard::GetDeviceState(KeyState& keys) {
  if (display_ == nullptr) throw std::runtime_error("keyboard: the device is not acquired");
  TakeEvents();
  if (input_extension_ < 0) XQueryKeymap(display_, keymap_.data());
  keys = KeyStateFromXKeymap(keymap_, codes_);
}

}  // namespace platform
