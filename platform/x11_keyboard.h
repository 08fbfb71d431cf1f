#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

struct _XDisplay;

namespace platform {

// The X server's key bitmap: bit k of byte k / 8 is set while key code k is down.
using XKeymap = std::array<char, 32>;

// Turns the server's key bitmap into key states by scan code. Only the keys the game uses are
// mapped (by their evdev key codes); every other byte stays 0.
KeyState KeyStateFromXKeymap(const XKeymap& keymap);

// The keyboard of the whole X server, so keys count while another window has the focus. Uses its
// own display connection. The server's keymap (XQueryKeymap) is read once when acquired; from
// then on the server's raw key presses and releases (X Input 2.1 or later) keep a copy of it, so
// a read waits for no reply from the server. Without that extension each read asks the server.
class X11Keyboard : public Keyboard {
 public:
  X11Keyboard() = default;
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

 private:
  // Applies the raw key events the server has sent so far to keymap_, without waiting.
  void TakeKeyEvents();

  _XDisplay* display_ = nullptr;
  int input_extension_ = -1;  // the X Input extension's opcode while raw events come in
  XKeymap keymap_{};          // the server's keymap as the raw events left it
};

}  // namespace platform
