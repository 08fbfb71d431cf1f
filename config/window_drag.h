#pragma once

class Fl_Window;

namespace config {

// Moves a borderless window with the mouse. A press asks the window manager to move the window
// as a press on its title bar would (_NET_WM_MOVERESIZE); where no window manager offers that,
// the window follows the pointer itself until the button is released.
class WindowDrag {
 public:
  // A button went down on a part of `window` that drags it (the current FLTK event).
  void Press(Fl_Window& window);
  // The pointer moved with the button held.
  void Motion();
  void Release();

 private:
  Fl_Window* moving_ = nullptr;  // the window following the pointer itself, if any
  int offset_x_ = 0;             // pointer position inside the window at the press
  int offset_y_ = 0;
};

}  // namespace config
