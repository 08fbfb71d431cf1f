#include "platform/x11_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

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
  // Raw events reach a client that selects them on the root window whichever window has the
  // focus, and from 2.1 on also while another client grabs the keyboard.
  int opcode = 0, event = 0, error = 0, major = 2, minor = 1;
  if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) &&
      XIQueryVersion(display_, &major, &minor) == Success && (major > 2 || minor >= 1)) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    input_extension_ = opcode;
  }
  // Read after the selection has reached the server (the query waits for its reply), so no
  // change is missed between the two.
  XQueryKeymap(display_, keymap_.data());
}

void X11Keyboard::TakeKeyEvents() {
  // Reads what has arrived on the connection without waiting; the queue holds only our events.
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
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
}

void X11Keyboard::GetDeviceState(KeyState& keys) {
  if (display_ == nullptr) throw std::runtime_error("keyboard: the device is not acquired");
  if (input_extension_ >= 0) {
    TakeKeyEvents();
  } else {
    XQueryKeymap(display_, keymap_.data());
  }
  keys = KeyStateFromXKeymap(keymap_);
}

}  // namespace platform
