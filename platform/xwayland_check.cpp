/*
 * Tells Xwayland from other X servers by the names of the screen's RandR outputs. Anything that
 * prevents the look, such as a window not on X11 or a server without RandR, counts as not
 * Xwayland.
 */
#include "platform/xwayland_check.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string_view>

namespace platform {

bool OnXwayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base)) return false;
  // The "Current" call returns what the server already knows, without the slow probe for newly
  // connected monitors.
  XRRScreenResources* resources =
      XRRGetScreenResourcesCurrent(display, RootWindow(display, DefaultScreen(display)));
  if (resources == nullptr) return false;
  // Xwayland names every output it offers XWAYLAND0, XWAYLAND1, ...
  bool xwayland = false;
  // One matching name settles it, so the loop stops there; each output fetched is freed first.
  for (int i = 0; i < resources->noutput && !xwayland; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (output == nullptr) continue;
    const std::string_view name(output->name, static_cast<std::size_t>(output->nameLen));
    xwayland = name.starts_with("XWAYLAND");
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return xwayland;
}

}  // namespace platform
