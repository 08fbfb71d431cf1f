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

// The keyboard read straight from the X server's keymap (XQueryKeymap), so keys count while
// another window has the focus. Uses its own display connection.
class X11Keyboard : public Keyboard {
 public:
  X11Keyboard() = default;
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace platform
