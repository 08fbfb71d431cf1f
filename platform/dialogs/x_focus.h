#pragma once

class Fl_Window;

namespace platform {

// Gives the keyboard focus to a shown FLTK window once the server has mapped it, raising it and
// asking a window manager (if one runs) to activate it. FLTK leaves focus to the window manager,
// so without this a dialog opened over another program's window would not get the keys.
void TakeKeyboardFocus(Fl_Window& window);

// Makes a just shown dialog belong to its program's window `owner` (an X window id of any
// client): the window manager keeps it above that window and, as it is modal, sends a click on
// that window to the dialog instead of raising the window over it. Does nothing for 0 or an
// owner that is gone or hidden (nothing to stay above).
void MakeTransientFor(Fl_Window& dialog, unsigned long owner);

// Gives the keyboard focus to an X window of any client (by id) if it is still mapped; does
// nothing for 0 or a window that is gone or hidden.
void GiveKeyboardFocus(unsigned long window);

}  // namespace platform
