#pragma once

#include "platform/platform.h"
#include "platform/x11_key_codes.h"

struct _XDisplay;

namespace platform {

// The keyboard read straight from the X server's key bitmap (XQueryKeymap), so keys count while
// another window has the focus. Uses its own display connection. The game's keys are found by
// their key symbols in the server's key map when the device is acquired, and again whenever the
// server announces a new key map.
class X11Keyboard : public Keyboard {
 public:
  X11Keyboard() = default;
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

 private:
  void ReadKeyCodes();
  void FollowKeyMapChanges();

  _XDisplay* display_ = nullptr;
  KeyCodeTable codes_{};
  int xkb_event_base_ = -1;  // the keyboard extension's event type; -1 without it
};

}  // namespace platform
