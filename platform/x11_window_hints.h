#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
struct SDL_Surface;

namespace platform {

// Asks the window manager for a fixed single border with a title bar and no buttons: the only
// function offered is moving the window (Motif window-manager hints).
void SetFixedTitleBarHints(SDL_Window* window);

// Asks the window manager to show the (not yet mapped) window full screen, above any panel.
void SetFullScreenStateHint(SDL_Window* window);

// The _NET_WM_ICON property for the given pictures: for each, width, height and one ARGB value
// per pixel, rows top-down.
std::vector<unsigned long> NetWmIconData(const std::vector<SDL_Surface*>& pictures);

// Gives the window its icon in every size given (for window lists and title bars).
void SetWindowIcons(SDL_Window* window, const std::vector<SDL_Surface*>& pictures);

// The X window id of an SDL window; 0 when it is not an X11 window.
unsigned long X11WindowId(SDL_Window* window);

}  // namespace platform
