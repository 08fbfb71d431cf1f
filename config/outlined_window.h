#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Window.H>

class Fl_Window;

namespace config {

// A top-level window whose outline shows the desktop outside it on any X server. The window draws
// nothing itself: its contents lie in Panel(), a double-buffered subwindow of the same size.
// Where the server offers a visual with an alpha channel the top-level window takes it and stays
// fully transparent wherever the panel does not cover it, which is what a compositor (Xwayland's,
// a compositing window manager's) shows; cut to the outline with the Shape extension
// (ShowShaped), the panel then leaves the desktop visible around the outline. Without a
// compositor the server shows the shaped windows themselves.
class OutlinedWindow : public Fl_Window {
 public:
  OutlinedWindow(int width, int height, const char* title);
  ~OutlinedWindow() override;
  OutlinedWindow(const OutlinedWindow&) = delete;
  OutlinedWindow& operator=(const OutlinedWindow&) = delete;

  Fl_Double_Window* Panel() const { return panel_; }

  // Shown with the alpha visual where there is one, its background transparent.
  void show() override;
  // The panel keeps the window's size.
  void resize(int x, int y, int width, int height) override;
  // Nothing to draw: the server fills exposed parts with the transparent background. (Drawing
  // here would also bind FLTK's one graphics context to this window's depth.)
  void flush() override {}

  // Whether the window was shown with a visual that has an alpha channel.
  bool HasAlpha() const { return alpha_visual_ != nullptr; }

 private:
  Fl_Double_Window* panel_;
  void* alpha_visual_ = nullptr;  // the XVisualInfo the window was made with
  unsigned long colormap_ = 0;
};

}  // namespace config
