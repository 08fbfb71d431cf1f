#include "platform/dialogs/x_focus.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The window may be gone by the time we touch it; such errors are expected and not worth a
// warning on the terminal.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Asks an EWMH window manager to activate the window (source 2: a direct user request, which
// window managers honour even against focus-stealing prevention). Without one this is ignored.
void RequestActivation(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Asks an EWMH window manager to add the modal state to a managed window; before the window is
// managed the property itself says it. Without a window manager both are ignored.
void MarkModal(Display* display, Window window) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&modal), 1);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(modal);
  event.xclient.data.l[3] = 1;  // an application's request
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void MakeTransientFor(Fl_Window& dialog, unsigned long owner) {
  const Window xid = fl_xid(&dialog);
  if (owner == 0 || !xid || !fl_display) return;
  auto* previous = XSetErrorHandler(IgnoreXError);
  if (Viewable(fl_display, owner)) {
    // Right after the map request, so a window manager reads both when it takes the dialog on
    // (and follows the property's change if it took it on before).
    XSetTransientForHint(fl_display, xid, owner);
    MarkModal(fl_display, xid);
  }
  XSync(fl_display, False);
  XSetErrorHandler(previous);
}

void TakeKeyboardFocus(Fl_Window& window) {
  const Window xid = fl_xid(&window);
  if (!xid) return;
  // Focus can only be set on a viewable window; the map request may still be on its way.
  for (int tries = 0; tries < 200 && window.shown() && !Viewable(fl_display, xid); ++tries) {
    Fl::wait(0.01);
  }
  if (!window.shown()) return;
  auto* previous = XSetErrorHandler(IgnoreXError);
  XRaiseWindow(fl_display, xid);
  RequestActivation(fl_display, xid);
  XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
  XSync(fl_display, False);
  XSetErrorHandler(previous);
}

void GiveKeyboardFocus(unsigned long window) {
  if (window == 0 || !fl_display) return;
  XSync(fl_display, False);
  auto* previous = XSetErrorHandler(IgnoreXError);
  if (Viewable(fl_display, window)) {
    RequestActivation(fl_display, window);
    XSetInputFocus(fl_display, window, RevertToParent, CurrentTime);
  }
  XSync(fl_display, False);
  XSetErrorHandler(previous);
}

}  // namespace platform
