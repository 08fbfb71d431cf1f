// The settings window's outline on a real X server, as other clients see it: cut to its skin
// from the moment it is mapped.

// Xlib's headers define None as a macro: everything that names None comes first.
// clang-format off
#include <gtest/gtest.h>
#include "tests/config/private_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/shape.h>
#include <poll.h>
// clang-format on

#include "config/window_shape.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/outlined_window.h"

namespace {

// The watcher below must be the only other client, and the keyboard tests' window must keep the
// X focus: a display of this program's own.
[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new config_test::PrivateDisplay);

// What another client sees when the window is mapped: whether its top-left pixel, which the skin
// cuts away, still belongs to it then. A second connection watches the root window for the first
// window titled "Shaped" to be mapped.
class MapWatcher {
 public:
  MapWatcher() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Watch(); });
  }
  ~MapWatcher() {
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  // Whether the top-left pixel belonged to the window when it was mapped; nothing when no window
  // was seen mapped within 10 s.
  std::optional<bool> TopLeftInsideAtMap() {
    if (thread_.joinable()) thread_.join();
    return top_left_inside_;
  }

 private:
  void Watch() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (!XPending(display_)) {
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        poll(&wait, 1, 100);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify) continue;
      // The outline first, as soon as the map is seen; then whose window it is.
      int count = 0, ordering = 0;
      XRectangle* rects =
          XShapeGetRectangles(display_, event.xmap.window, ShapeBounding, &count, &ordering);
      bool inside = false;
      for (int i = 0; i < count; ++i) {
        inside = inside || (rects[i].x <= 0 && rects[i].x + rects[i].width > 0 && rects[i].y <= 0 &&
                            rects[i].y + rects[i].height > 0);
      }
      if (rects) XFree(rects);
      char* name = nullptr;
      const bool ours =
          XFetchName(display_, event.xmap.window, &name) && name && std::string(name) == "Shaped";
      if (name) XFree(name);
      if (ours) {
        top_left_inside_ = inside;
        return;
      }
    }
  }

  Display* display_;
  std::thread thread_;
  std::optional<bool> top_left_inside_;
};

// Xlib calls this after every request of FLTK's connection: once the window is mapped, it waits a
// while, as a busy machine might between two requests, so that the watcher sees the window then.
struct PauseAfterMap {
  const Fl_Window* window = nullptr;
  bool busy = false;
  bool done = false;
};
PauseAfterMap pause_after_map;  // Xlib's after-function takes no context of its own

int PauseOnceMapped(Display* display) {
  PauseAfterMap& p = pause_after_map;
  if (p.busy || p.done || !p.window || !fl_xid(p.window)) return 0;
  p.busy = true;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, fl_xid(p.window), &attributes) &&
      attributes.map_state != IsUnmapped) {
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.done = true;
  }
  p.busy = false;
  return 0;
}

TEST(ShowShaped, NoOtherClientSeesTheWindowMappedWithoutItsOutline) {
  Fl_Window window(100, 80, "Shaped");
  window.end();
  // A ring of rectangles around a hole, with the corners cut away.
  const std::vector<config::RegionRect> outline = {
      {10, 5, 90, 20}, {5, 20, 30, 60}, {70, 20, 95, 60}, {10, 60, 90, 75}};
  fl_open_display();
  MapWatcher watcher;
  pause_after_map = {&window, false, false};
  XSetAfterFunction(fl_display, PauseOnceMapped);
  config::ShowShaped(window, outline);
  XSetAfterFunction(fl_display, nullptr);
  EXPECT_TRUE(pause_after_map.done) << "the window was never seen mapped";
  EXPECT_EQ(watcher.TopLeftInsideAtMap(), std::optional<bool>(false));
  window.hide();
}

// Rectangles of `window`'s outline as the server holds it.
int OutlineRectangles(Window window) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(fl_display, window, ShapeBounding, &count, &ordering);
  if (rects) XFree(rects);
  return count;
}

// The outlined window takes a visual with an alpha channel where the server has one (Xvfb does),
// so a compositor shows the desktop around it; it and its panel are both cut to the outline.
TEST(ShowShaped, AnOutlinedWindowAndItsPanelAreCutAndSeeThrough) {
  config::OutlinedWindow window(100, 80, "Outlined");
  const std::vector<config::RegionRect> outline = {{10, 0, 90, 10}, {0, 10, 100, 70}};
  config::ShowShaped(window, outline);
  ASSERT_TRUE(window.shown());
  ASSERT_TRUE(window.Panel()->shown());
  EXPECT_TRUE(window.HasAlpha());
  XWindowAttributes attributes{};
  XGetWindowAttributes(fl_display, fl_xid(&window), &attributes);
  EXPECT_EQ(attributes.depth, 32);
  // The server may merge rows, never below one rectangle per distinct run of rows.
  EXPECT_GE(OutlineRectangles(fl_xid(&window)), 2);
  EXPECT_GE(OutlineRectangles(fl_xid(window.Panel())), 2);
  window.hide();
}

}  // namespace
