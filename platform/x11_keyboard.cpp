#include "platform/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform {

X11Keyboard::~X11Keyboard() {
  if (query_ != nullptr) xcb_disconnect(query_);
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
    query_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(query_)) {
      xcb_disconnect(query_);
      query_ = nullptr;  // each read of the whole bitmap then waits for it
    }
  }
  if (game_window_ != 0) {
    // The pointer's crossings count too: while the focus follows the pointer (PointerRoot) they
    // move the keys without a focus event.
    XSelectInput(display_, game_window_, FocusChangeMask | EnterWindowMask | LeaveWindowMask);
    has_focus_ = GameWindowFocused();
  }
  ReadKeyCodes();
  // Read after the selections have reached the server (the query waits for its reply), so no
  // change is missed between the two.
  RereadNow();
}

void X11Keyboard::RereadNow() {
  XKeymap server{};
  XQueryKeymap(display_, server.data());
  keys_.Reread(server, X11KeyMirror::Clock::now());
}

void X11Keyboard::RequestReread() {
  if (query_ == nullptr) {
    RereadNow();
    return;
  }
  query_sequence_ = xcb_query_keymap(query_).sequence;
  xcb_flush(query_);
  query_pending_ = true;
  keys_.Requested(X11KeyMirror::Clock::now());
}

void X11Keyboard::CollectReread() {
  if (!query_pending_) return;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  if (xcb_poll_for_reply(query_, query_sequence_, &reply, &error) == 0) {
    if (xcb_connection_has_error(query_) == 0) return;  // not yet
    xcb_disconnect(query_);
    query_ = nullptr;
  }
  query_pending_ = false;
  if (reply != nullptr) {
    XKeymap server{};
    std::memcpy(server.data(), static_cast<xcb_query_keymap_reply_t*>(reply)->keys, server.size());
    keys_.Reread(server, X11KeyMirror::Clock::now());
    std::free(reply);
  } else {
    std::free(error);
    RereadNow();
  }
}

bool X11Keyboard::GameWindowFocused() {
  ::Window focus = 0;
  int revert_to = 0;
  XGetInputFocus(display_, &focus, &revert_to);
  const ::Window root = DefaultRootWindow(display_);
  if (focus == PointerRoot) {
    // The keys go to the window under the pointer: down from the root along the pointer.
    for (::Window window = root; window != None;) {
      if (window == game_window_) return true;
      ::Window root_return = 0, child = None;
      int root_x = 0, root_y = 0, x = 0, y = 0;
      unsigned int buttons = 0;
      if (!XQueryPointer(display_, window, &root_return, &child, &root_x, &root_y, &x, &y,
                         &buttons)) {
        break;
      }
      window = child;
    }
    return false;
  }
  // Up from the focus to the root: a window the game's does not contain ends at the root. A
  // window gone meanwhile (an X error the game's handler drops) ends the walk too.
  for (::Window window = focus; window != None && window != root;) {
    if (window == game_window_) return true;
    ::Window root_return = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &root_return, &parent, &children, &count) == 0) break;
    if (children != nullptr) XFree(children);
    window = parent;
  }
  return false;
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
// extension's key map events, the game window's focus changes and pointer crossings and, on a
// server without the
// keyboard extension, a core MappingNotify (sent to every client).
void X11Keyboard::TakeEvents() {
  bool new_key_map = false;
  bool focus_changed = false;
  while (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == FocusIn || event.type == FocusOut || event.type == EnterNotify ||
        event.type == LeaveNotify) {
      focus_changed = true;
      continue;
    }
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
    keys_.Apply(static_cast<const XIRawEvent*>(cookie.data)->detail,
                cookie.evtype == XI_RawKeyPress);
    XFreeEventData(display_, &cookie);
  }
  if (new_key_map) ReadKeyCodes();
  // Asked only when the focus moved, not at every read.
  if (focus_changed) {
    const bool had_focus = has_focus_;
    has_focus_ = GameWindowFocused();
    if (has_focus_ && !had_focus) keys_.FocusGained();
  }
}

void X11Keyboard::GetDeviceState(KeyState& keys) {
  if (display_ == nullptr) throw std::runtime_error("keyboard: the device is not acquired");
  TakeEvents();
  if (input_extension_ < 0) {
    RereadNow();
  } else {
    CollectReread();
    if (keys_.RereadDue(X11KeyMirror::Clock::now())) RequestReread();
  }
  keys = KeyStateFromXKeymap(keys_.Read(), codes_);
  if (!has_focus_) keys[scan::kRightShift] = 0;
}

}  // namespace platform
