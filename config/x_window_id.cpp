/*
 * Wraps fl_xid so that callers need no Xlib headers.
 */
#include "config/x_window_id.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace config {

unsigned long XWindowId(const Fl_Window& window) {
  return fl_xid(&window);
}

}  // namespace config
