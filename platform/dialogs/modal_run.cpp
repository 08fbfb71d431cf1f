#include "platform/dialogs/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/dialogs/x_focus.h"

namespace platform {

void RunModal(Fl_Window& window, Fl_Widget& first, unsigned long return_window) {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_xywh(sx, sy, sw, sh);
  window.position(sx + (sw - window.w()) / 2, sy + (sh - window.h()) / 2);
  window.set_modal();
  window.show();
  MakeTransientFor(window, return_window);
  // Only once shown: a widget focused before would keep FLTK from treating the window as modal.
  first.take_focus();
  TakeKeyboardFocus(window);
  while (window.shown()) Fl::wait();
  GiveKeyboardFocus(return_window);
  // The closed dialog leaves the screen now: the program may work a while (send a game, say)
  // before it runs FLTK's loop again, and until then the request would wait in Xlib's buffer.
  Fl::flush();
}

}  // namespace platform
