#pragma once

#include <vector>

#include "config/make_region.h"

class Fl_Window;

namespace config {

// Cuts a shown window to the union of `outline`'s rectangles with the X Shape extension, for
// drawing and for the mouse. An empty outline, or a server without the extension, leaves the
// window rectangular.
void SetWindowShape(Fl_Window& window, const std::vector<RegionRect>& outline);

// Shows `window` cut to `outline`, and its subwindows too (the outline in the window's
// coordinates). The X server is held from the window's map to its outline, so no other client
// (the screen's compositor, the window manager) ever sees it rectangular.
void ShowShaped(Fl_Window& window, const std::vector<RegionRect>& outline);

}  // namespace config
