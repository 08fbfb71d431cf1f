#pragma once

class Fl_Window;

namespace config {

// The X window id of a shown FLTK window, 0 before it is shown. (Kept apart from the code that
// uses the dialogs: Xlib's headers define None as a macro.)
unsigned long XWindowId(const Fl_Window& window);

}  // namespace config
