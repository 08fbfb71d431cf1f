#pragma once

#include "platform/platform.h"
#include "platform/x11_key_codes.h"
#include "platform/x11_key_mirror.h"

struct _XDisplay;
struct xcb_connection_t;

namespace platform {

// The keyboard of the whole X server, so keys count while another window has the focus. Uses its
// own display connection. The server's raw key presses and releases (X Input 2.1 or later) keep a
// copy of its key bitmap, so a read waits for no reply from the server. The whole bitmap is read
// when acquired, and asked for again when the game's window gains the focus and about once a
// second (on a second connection, its answer taken at a later read without waiting), so a
// release this client never saw cannot leave a key held. A key pressed and let go between two
// reads counts as held at the next read, once. Without that extension each read asks the server
// (and such a tap is not seen). The game's keys are found by their key symbols in the server's key
// map when the device is acquired, and again whenever the server announces a new key map.
//
// Right Shift, which opens the cheat prompt, counts only while the game's window has the keyboard
// focus: the prompt takes the focus, and text typed for another program must not land in it.
class X11Keyboard : public Keyboard {
 public:
  // `game_window`: the X window whose focus lets Right Shift count; 0 when there is none to
  // watch (Right Shift then always counts).
  explicit X11Keyboard(unsigned long game_window = 0) : game_window_(game_window) {}
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;
  ~X11Keyboard() override;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

 private:
  void ReadKeyCodes();
  // Applies what the server has sent so far, without waiting: raw key events to keys_, a new
  // key map to codes_, a change of focus to has_focus_.
  void TakeEvents();
  // Whether the server's focus lies on the game's window (or a window inside it); asks the server.
  bool GameWindowFocused();
  // Reads the server's whole bitmap, waiting for it.
  void RereadNow();
  // Asks for the server's whole bitmap without waiting; takes an answer that has come.
  void RequestReread();
  void CollectReread();

  _XDisplay* display_ = nullptr;
  KeyCodeTable codes_{};
  int xkb_event_base_ = -1;            // the keyboard extension's event type; -1 without it
  int input_extension_ = -1;           // the X Input extension's opcode while raw events come in
  X11KeyMirror keys_;                  // the server's key bitmap as this client knows it
  xcb_connection_t* query_ = nullptr;  // where the bitmap is asked for without waiting
  unsigned int query_sequence_ = 0;
  bool query_pending_ = false;
  unsigned long game_window_ = 0;
  bool has_focus_ = true;
};

}  // namespace platform
