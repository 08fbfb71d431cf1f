// The X error filter against a real X server: which errors it drops and which it hands on.

// Xlib's headers define None as a macro: everything that names None comes first.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xlib.h>
// clang-format on
#include <stdlib.h>

#include <functional>
#include <vector>

#include "platform/x11_error_filter.h"

namespace platform {
namespace {

// The errors that reached the handler behind the filter (Xlib's handlers take no context).
std::vector<int> handed_on;

int Record(Display*, XErrorEvent* error) {
  handed_on.push_back(error->error_code);
  return 0;
}

// A window made on connection `maker` and destroyed again: its id names no window any more.
Window GoneWindow(Display* maker) {
  const Window window = XCreateSimpleWindow(maker, DefaultRootWindow(maker), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(maker, window);
  XSync(maker, False);
  return window;
}

struct Case {
  const char* what;
  std::function<void(Display* own, Display* other)> request;
  std::vector<int> expected;
};

TEST(IgnoreForeignWindowErrors, DropsOnlyBadWindowAboutOtherClientsWindows) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  Display* own = XOpenDisplay(nullptr);
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  auto translate = [own](Window window) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(own, window, DefaultRootWindow(own), 0, 0, &x, &y, &child);
  };
  const Case cases[] = {
      {"a window manager's frame that is gone",
       [&](Display*, Display* wm) { translate(GoneWindow(wm)); },
       {}},
      {"the program's own window that is gone",
       [&](Display* self, Display*) { translate(GoneWindow(self)); },
       {BadWindow}},
      {"another kind of error",
       [](Display* self, Display*) { XFree(XGetAtomName(self, 0)); },
       {BadAtom}},
  };
  // Installed twice (as after another library's handler came in between): still one filter in
  // front of the recorder, not a loop of filters.
  for (int installs : {1, 2}) {
    XSetErrorHandler(Record);
    for (int i = 0; i < installs; ++i) IgnoreForeignWindowErrors();
    for (const Case& c : cases) {
      handed_on.clear();
      c.request(own, other);
      XSync(own, False);
      EXPECT_EQ(handed_on, c.expected) << c.what << ", installed " << installs << " time(s)";
    }
  }
  XSetErrorHandler(nullptr);
  XCloseDisplay(other);
  XCloseDisplay(own);
}

}  // namespace
}  // namespace platform
