// FLTK makes a window with a visual of the caller's choice (Fl_X::make_xid) only for code that
// asks for its internals.
#define FL_INTERNALS
// clang-format off
#include <FL/x.H>
// clang-format on

#include "config/outlined_window.h"

#include <FL/Fl.H>

namespace config {
namespace {

// A 32-bit true-colour visual whose colour masks leave bits over: those hold the alpha.
XVisualInfo* FindAlphaVisual() {
  XVisualInfo wanted{};
  wanted.screen = fl_screen;
  wanted.depth = 32;
  wanted.c_class = TrueColor;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(
      fl_display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count);
  for (int i = 0; i < count; ++i) {
    if ((found[i].red_mask | found[i].green_mask | found[i].blue_mask) != 0xFFFFFFFFul) {
      auto* chosen = new XVisualInfo(found[i]);
      XFree(found);
      return chosen;
    }
  }
  if (found != nullptr) XFree(found);
  return nullptr;
}

// The panel holding the window's contents. Tab and Shift+Tab go round its controls as they would
// round a top-level window's: past the last stop to the first, before the first to the last.
class ContentPanel : public Fl_Double_Window {
 public:
  ContentPanel(int width, int height) : Fl_Double_Window(0, 0, width, height) {}

  int handle(int event) override {
    if (const int used = Fl_Double_Window::handle(event)) return used;
    if (event != FL_KEYBOARD || Fl::event_key() != FL_Tab ||
        (Fl::event_state() & (FL_ALT | FL_CTRL | FL_META)) != 0) {
      return 0;
    }
    const bool backward = (Fl::event_state() & FL_SHIFT) != 0;
    for (int i = 0; i < children(); ++i) {
      if (child(backward ? children() - 1 - i : i)->take_focus()) return 1;
    }
    return 0;
  }
};

}  // namespace

OutlinedWindow::OutlinedWindow(int width, int height, const char* title)
    : Fl_Window(width, height, title) {
  box(FL_NO_BOX);
  panel_ = new ContentPanel(width, height);
  panel_->end();
  end();
}

OutlinedWindow::~OutlinedWindow() {
  hide();
  if (colormap_ != 0 && fl_display != nullptr) XFreeColormap(fl_display, colormap_);
  delete static_cast<XVisualInfo*>(alpha_visual_);
}

void OutlinedWindow::show() {
  if (!shown()) {
    fl_open_display();
    if (alpha_visual_ == nullptr) alpha_visual_ = FindAlphaVisual();
    if (auto* visual = static_cast<XVisualInfo*>(alpha_visual_)) {
      if (colormap_ == 0) {
        colormap_ = XCreateColormap(fl_display, RootWindow(fl_display, fl_screen), visual->visual,
                                    AllocNone);
      }
      fl_background_pixel = 0;  // transparent black
      Fl_X::make_xid(this, visual, colormap_);
    }
  }
  Fl_Window::show();
}

void OutlinedWindow::resize(int x, int y, int width, int height) {
  Fl_Window::resize(x, y, width, height);
  panel_->resize(0, 0, width, height);
}

}  // namespace config
