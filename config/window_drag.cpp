#include "config/window_drag.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace config {
namespace {

constexpr long kMoveResizeMove = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr long kSourceApplication = 1;

// A window id stored in a property of `window`; nothing when it is unset.
std::optional<Window> WindowProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<Window> result;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &data) == Success &&
      data && format == 32 && count == 1) {
    result = Window(reinterpret_cast<unsigned long*>(data)[0]);
  }
  if (data) XFree(data);
  return result;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// A running EWMH window manager proves itself with a check window that names itself; a stale
// property left behind by a window manager that has exited fails that test.
bool WindowManagerRuns(Display* display, Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto child = WindowProperty(display, root, check);
  if (!child) return false;
  XSync(display, False);
  auto* previous = XSetErrorHandler(IgnoreXError);
  const auto self = WindowProperty(display, *child, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return self && *self == *child;
}

bool WindowManagerMoves(Display* display) {
  const Window root = DefaultRootWindow(display);
  if (!WindowManagerRuns(display, root)) return false;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom wanted = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      data && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

void AskWindowManagerToMove(Display* display, Window window) {
  // The window manager grabs the pointer for the move; our own (implicit) grab would refuse it.
  XUngrabPointer(display, CurrentTime);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = Fl::event_x_root();
  event.xclient.data.l[1] = Fl::event_y_root();
  event.xclient.data.l[2] = kMoveResizeMove;
  event.xclient.data.l[3] = Fl::event_button();
  event.xclient.data.l[4] = kSourceApplication;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

void WindowDrag::Press(Fl_Window& window) {
  moving_ = nullptr;
  const Window xid = fl_xid(&window);
  if (xid && WindowManagerMoves(fl_display)) {
    AskWindowManagerToMove(fl_display, xid);
    // The release goes to the window manager; nothing of ours stays pressed.
    Fl::pushed(nullptr);
    return;
  }
  moving_ = &window;
  offset_x_ = Fl::event_x_root() - window.x();
  offset_y_ = Fl::event_y_root() - window.y();
}

void WindowDrag::Motion() {
  if (moving_) moving_->position(Fl::event_x_root() - offset_x_, Fl::event_y_root() - offset_y_);
}

void WindowDrag::Release() {
  Motion();
  moving_ = nullptr;
}

}  // namespace config
