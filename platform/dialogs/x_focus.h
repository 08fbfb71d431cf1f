#pragma once

class Fl_Window;

namespace platform {

// Gives the keyboard focus to a shown FLTK window once the server has mapped it, raising it and
// asking a window manager (if one runs) to activate it. FLTK leaves focus to the window manager,
// so without this a dialog opened over another program's window would not get the keys.
void TakeKeyboardFocus(Fl_Window& window);

// Gives the keyboard focus to an X window of any client (by id) if it is still mapped; does
// nothing for 0 or a window that is gone or hidden.
void GiveKeyboardFocus(unsigned long window);

}  // namespace platform
