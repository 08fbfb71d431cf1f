#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include "platform/x11_key_codes.h"

namespace platform {

// The X server's key bitmap as a client keeps it between reads from the server: raw key presses
// and releases change it, and the server's whole bitmap replaces it when the game's window gains
// the focus and at least once a period. So a release the server never sent to this client (the
// focus moved to another program, Xwayland hands raw events only to the focused client) leaves a
// key held for a period at most.
//
// A read of the server's bitmap may be asked for without waiting for it (Requested): the raw
// events applied until its answer comes are applied again over that answer, so a key that changed
// meanwhile keeps its newer state.
//
// A key pressed since the game's last read counts as held at its next read (Read), even when it
// was let go before: a tap shorter than a frame (remote desktops and automation send them) counts
// once instead of being lost between two reads.
class X11KeyMirror {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRereadPeriod{1000};

  // A read of the server's bitmap has been sent at `now`; its answer goes to Reread.
  void Requested(Clock::time_point now);

  // The server's whole bitmap, read at `now` or in answer to the last request.
  void Reread(const XKeymap& server, Clock::time_point now);

  // A raw key event of key code `code` (codes outside the bitmap are ignored).
  void Apply(int code, bool pressed);

  // The game's window has gained the keyboard focus: the server's bitmap is read next.
  void FocusGained() { reread_due_ = true; }

  // True when the server's bitmap should be read (none asked for is on its way).
  bool RereadDue(Clock::time_point now) const {
    return !requested_ && (reread_due_ || now - last_reread_ >= kRereadPeriod);
  }

  // The keys held now as this client knows them.
  const XKeymap& Keymap() const { return keymap_; }

  // The keys the game reads now: those held, and those pressed since the last Read.
  XKeymap Read();

 private:
  static void Set(XKeymap& keymap, int code, bool pressed);

  XKeymap keymap_{};
  XKeymap pressed_since_read_{};
  Clock::time_point last_reread_{};
  bool reread_due_ = true;
  bool requested_ = false;
  std::vector<std::pair<int, bool>> since_request_;  // raw events since the request was sent
};

}  // namespace platform
