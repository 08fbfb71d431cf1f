#pragma once

#include <array>

#include "platform/platform.h"

namespace platform {

// The page's keys and touches as the game's keyboard:
//  - The desktop game's keys (arrows, Enter, Escape, Insert, Delete, Home, End, Right Shift),
//    held while held; the page does not scroll or act on them. Keys typed into the page's own
//    fields and dialogs are theirs, not the game's, and every key counts as released when the
//    page loses the focus.
//  - Touches on the canvas: a swipe presses the arrow of its direction, a tap presses Enter.
//  - The page's buttons: Escape and the four camera views (Insert, Delete, Home, End).
// A touch or a button press holds its key for a short keystroke's time, and for at least one read;
// a key pressed and let go between two reads is reported held by the next one.
class WebKeyboard : public Keyboard {
 public:
  // Listens to the page from now on: the keys anywhere on it, touches on the canvas (#canvas),
  // presses of the buttons #key-escape and #view-1 to #view-4.
  WebKeyboard();
  ~WebKeyboard() override;
  WebKeyboard(const WebKeyboard&) = delete;
  WebKeyboard& operator=(const WebKeyboard&) = delete;

  void Acquire() override;
  void GetDeviceState(KeyState& keys) override;

  // The input handlers' entries.
  bool OnKey(const char* code, bool down);
  void OnTouchStart(double x, double y);
  void OnTouchEnd(double x, double y);
  void Press(int scan_code);  // a keystroke of a touch or a button
  void ReleaseAll();

  // A page button's key, handed to its click handler.
  struct Binding {
    WebKeyboard* keyboard = nullptr;
    int scan_code = 0;
  };

 private:
  std::array<Binding, 5> buttons_{};
  bool acquired_ = false;
  KeyState held_{};
  std::array<double, 256> pressed_until_{};  // a keystroke's end, page clock in milliseconds
  std::array<bool, 256> unread_{};           // a keystroke no read has reported yet
  double touch_x_ = 0, touch_y_ = 0;
  bool touching_ = false;
};

}  // namespace platform
