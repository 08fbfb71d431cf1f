/*
 * Writes window-manager properties straight onto the X11 window behind an SDL window: border and
 * title bar, full-screen state, icon. Each setter gets the native display and window through
 * X11Info and does nothing when SDL runs on another video driver. NetWmIconData turns the pictures
 * into property data without needing a display.
 */
#include "platform/x11_window_hints.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The Motif window-manager hints property (_MOTIF_WM_HINTS), as window managers read it.
struct MotifWmHints {
  // Xlib takes 32-bit property items as an array of long, even where long has 64 bits, so each
  // field is long-sized and their order is the property's layout.
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long input_mode;
  unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1ul << 0;
constexpr unsigned long kHintsDecorations = 1ul << 1;
constexpr unsigned long kFunctionMove = 1ul << 2;
constexpr unsigned long kDecorBorder = 1ul << 1;
constexpr unsigned long kDecorTitle = 1ul << 3;

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version before filling the struct and fails the call if it is not set.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void SetFixedTitleBarHints(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  Display* display = info.info.x11.display;
  const Atom hints_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // The flags mark which later fields count: here flags is 3, functions is 4 (move) and
  // decorations is 10 (border 2 plus title 8).
  MotifWmHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove, kDecorBorder | kDecorTitle,
                     0, 0};
  XChangeProperty(display, info.info.x11.window, hints_atom, hints_atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  // Xlib only queues the request; the flush sends it now instead of at some later call.
  XFlush(display);
}

void SetFullScreenStateHint(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  Display* display = info.info.x11.display;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Replacing drops any other state already listed. Writing the property directly suits a window
  // not yet mapped; once mapped, states are changed by a message to the root window.
  XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full_screen), 1);
  XFlush(display);
}

std::vector<unsigned long> NetWmIconData(const std::vector<SDL_Surface*>& pictures) {
  std::vector<unsigned long> data;
  for (SDL_Surface* picture : pictures) {
    // A null picture adds nothing, not even a size, so the others stay readable. Each real one
    // adds 2 + w * h items: 258 for 16 by 16.
    if (picture == nullptr) continue;
    data.push_back(static_cast<unsigned long>(picture->w));
    data.push_back(static_cast<unsigned long>(picture->h));
    SDL_LockSurface(picture);
    for (int y = 0; y < picture->h; ++y) {
      for (int x = 0; x < picture->w; ++x) {
        Uint32 pixel = 0;
        const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        const int bpp = picture->format->BytesPerPixel;
        // Copies just the pixel's own bytes, since a 3-byte pixel is neither aligned nor followed
        // by a spare byte at the end of the buffer.
        SDL_memcpy(&pixel, row + x * bpp, static_cast<size_t>(bpp));
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(pixel, picture->format, &r, &g, &b, &a);
        // Widened before shifting, as 255 << 24 would overflow an int. Alpha 255, red 16, green
        // 32, blue 48 give 0xFF102030.
        data.push_back((static_cast<unsigned long>(a) << 24) |
                       (static_cast<unsigned long>(r) << 16) |
                       (static_cast<unsigned long>(g) << 8) | b);
      }
    }
    SDL_UnlockSurface(picture);
  }
  return data;
}

void SetWindowIcons(SDL_Window* window, const std::vector<SDL_Surface*>& pictures) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  std::vector<unsigned long> data = NetWmIconData(pictures);
  if (data.empty()) return;
  Display* display = info.info.x11.display;
  const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
  // The length counts items, not bytes.
  XChangeProperty(display, info.info.x11.window, icon_atom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(display);
}

unsigned long X11WindowId(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace platform
