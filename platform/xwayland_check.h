#pragma once

struct SDL_Window;

namespace platform {

// True when the window's X server is Xwayland (its screen's outputs are Xwayland's own). Xwayland
// only pretends to change display modes: the Wayland compositor keeps the output's mode and may
// scale the window to it without keeping its shape, so a full-screen game there must not ask for
// a mode. False for other servers and for windows that are not on X11.
bool OnXwayland(SDL_Window* window);

}  // namespace platform
