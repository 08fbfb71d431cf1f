#pragma once

#include "platform/platform.h"
#include "platform/x11_key_codes.h"

struct _XDisplay;

namespace platform {

// The keyboard of the whole X server, so keys count while another window has the focus. Uses its
// own display connection. The server's key bitmap (XQueryKeymap) is read once when acquired; from
// then on the server's raw key presses and releases (X Input 2.1 or later) keep a copy of it, so
// a read waits for no reply from the server. Without that extension each read asks the server.
// The game's keys are found by their key symbols in the server's key map when the device is
// acquired, and again whenever the server announces a new key map.
class X11Keyboard : public Keyboard {
 public:
  X11Keyboard() = default;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;
  ~X11Keyboard() override;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

 private:
  void ReadKeyCodes();
  // Applies what the server has sent so far, without waiting: raw key events to keymap_, and a
  // new key map to codes_.
  void TakeEvents();

  _XDisplay* display_ = nullptr;
  KeyCodeTable codes_{};
  int xkb_event_base_ = -1;   // the keyboard extension's event type; -1 without it
  int input_extension_ = -1;  // the X Input extension's opcode while raw events come in
  XKeymap keymap_{};          // the server's key bitmap as the raw events left it
};

}  // namespace platform
