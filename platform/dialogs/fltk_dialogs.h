#pragma once

#include <string>

#include "platform/dialogs.h"

namespace platform {

// Modal dialogs drawn with FLTK, for both programs. Each dialog takes the X keyboard focus when it
// opens. When a return window (the program's own window) is set, the dialog belongs to it: the
// window manager keeps the dialog above that window while it is open (WM_TRANSIENT_FOR, modal
// state), and the dialog hands the focus back to that window when it closes (the game's own
// window would otherwise keep receiving the keys typed into the dialog, or lose them).
class FltkDialogs : public Dialogs {
 public:
  // return_window: the X window id to give the keyboard focus back to; 0 for none.
  explicit FltkDialogs(unsigned long return_window = 0);

  // The window that gets the keyboard focus back when a dialog closes; 0 for none.
  void SetReturnWindow(unsigned long return_window) { return_window_ = return_window; }
  unsigned long ReturnWindow() const { return return_window_; }

  void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) override;
  std::string InputBox(const std::string& prompt, const std::string& title) override;

 private:
  unsigned long return_window_;
};

}  // namespace platform
