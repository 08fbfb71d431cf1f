#pragma once

#include <chrono>

#include "platform/x11_key_codes.h"

namespace platform {

// The X server's key bitmap as a client keeps it between reads from the server: raw key presses
// and releases change it, and the server's whole bitmap replaces it when the game's window gains
// the focus and at least once a period. So a release the server never sent to this client (the
// focus moved to another program, Xwayland hands raw events only to the focused client) leaves a
// key held for a period at most.
class X11KeyMirror {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRereadPeriod{1000};

  // The server's whole bitmap, read at `now`.
  void Reread(const XKeymap& server, Clock::time_point now);

  // A raw key event of key code `code` (codes outside the bitmap are ignored).
  void Apply(int code, bool pressed);

  // The game's window has gained the keyboard focus: the next read takes the server's bitmap.
  void FocusGained() { reread_due_ = true; }

  // True when the server's bitmap should be read before the keys are next reported.
  bool RereadDue(Clock::time_point now) const {
    return reread_due_ || now - last_reread_ >= kRereadPeriod;
  }

  const XKeymap& Keymap() const { return keymap_; }

 private:
  XKeymap keymap_{};
  Clock::time_point last_reread_{};
  bool reread_due_ = true;
};

}  // namespace platform
