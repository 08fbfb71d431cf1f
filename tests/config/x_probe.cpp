// Reads what the end-to-end test of the settings program needs from the X server:
//   config_x_probe shape WINDOW       the outline's runs of pixels counted row by row (the server
//                                     merges rows into fewer rectangles) and its bounding box
//   config_x_probe inside WINDOW X Y  1 when window point (X, Y) lies in the outline, else 0
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Horizontal runs of the outline, counted separately in each row.
int RowRuns(const XRectangle* rects, int count, int top, int bottom) {
  int runs = 0;
  for (int y = top; y < bottom; ++y) {
    std::vector<std::pair<int, int>> spans;
    for (int i = 0; i < count; ++i) {
      if (y >= rects[i].y && y < rects[i].y + rects[i].height) {
        spans.push_back({rects[i].x, rects[i].x + rects[i].width});
      }
    }
    std::sort(spans.begin(), spans.end());
    int end = -(1 << 30);
    for (const auto& [from, to] : spans) {
      if (from > end) ++runs;
      if (to > end) end = to;
    }
  }
  return runs;
}

int Usage() {
  std::fprintf(stderr, "usage: config_x_probe shape WINDOW | inside WINDOW X Y\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "config_x_probe: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[2], nullptr, 0);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  int status = 0;
  if (std::strcmp(argv[1], "shape") == 0) {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (int i = 0; i < count; ++i) {
      if (rects[i].x < left) left = rects[i].x;
      if (rects[i].y < top) top = rects[i].y;
      if (rects[i].x + rects[i].width > right) right = rects[i].x + rects[i].width;
      if (rects[i].y + rects[i].height > bottom) bottom = rects[i].y + rects[i].height;
    }
    std::printf("%d %d %d %d %d\n", RowRuns(rects, count, top, bottom), left, top, right, bottom);
  } else if (std::strcmp(argv[1], "inside") == 0 && argc == 5) {
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    bool inside = false;
    for (int i = 0; i < count && !inside; ++i) {
      inside = x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
               y < rects[i].y + rects[i].height;
    }
    std::printf("%d\n", inside ? 1 : 0);
  } else {
    status = Usage();
  }
  if (rects) XFree(rects);
  XCloseDisplay(display);
  return status;
}
