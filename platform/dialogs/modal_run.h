#pragma once

class Fl_Widget;
class Fl_Window;

namespace platform {

// Shows `window` centred on the screen as a modal dialog of `return_window` (kept above it by the
// window manager), takes the keyboard focus (for `first` inside it) and handles events until the
// window is hidden; then gives the focus back to `return_window` (0: none).
void RunModal(Fl_Window& window, Fl_Widget& first, unsigned long return_window);

}  // namespace platform
