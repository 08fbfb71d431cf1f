#include "platform/x11_error_filter.h"

#include <X11/Xlib.h>
// The connection's resource range is kept in Xlib's full Display structure.
#include <X11/Xlibint.h>

namespace platform {
namespace {

// Xlib calls its error handler without any context, so the handler it replaced is kept here.
XErrorHandler next_handler = nullptr;

// Whether `id` lies in the resource range the server gave this connection.
bool OwnResource(Display* display, XID id) {
  return (id & ~display->resource_mask) == display->resource_base;
}

int DropForeignWindowErrors(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && !OwnResource(display, error->resourceid)) return 0;
  return next_handler != nullptr ? next_handler(display, error) : 0;
}

}  // namespace

void IgnoreForeignWindowErrors() {
  const XErrorHandler previous = XSetErrorHandler(DropForeignWindowErrors);
  if (previous != DropForeignWindowErrors) next_handler = previous;
}

}  // namespace platform
