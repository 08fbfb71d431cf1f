#pragma once

class Fl_Window;

namespace platform {

// Shows `window` centred on the screen as a modal dialog, takes the keyboard focus and handles
// events until the window is hidden; then gives the focus to `return_window` (0: none).
void RunModal(Fl_Window& window, unsigned long return_window);

}  // namespace platform
