#include "config/window_shape.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/shape.h>

namespace config {

void SetWindowShape(Fl_Window& window, const std::vector<RegionRect>& outline) {
  const Window xid = fl_xid(&window);
  if (!xid || outline.empty()) return;
  int event_base = 0, error_base = 0;
  if (!XShapeQueryExtension(fl_display, &event_base, &error_base)) return;

  std::vector<XRectangle> rects;
  rects.reserve(outline.size());
  for (const RegionRect& r : outline) {
    rects.push_back({short(r.left), short(r.top), static_cast<unsigned short>(r.right - r.left),
                     static_cast<unsigned short>(r.bottom - r.top)});
  }
  XShapeCombineRectangles(fl_display, xid, ShapeBounding, 0, 0, rects.data(), int(rects.size()),
                          ShapeSet, Unsorted);
  XFlush(fl_display);
}

void ShowShaped(Fl_Window& window, const std::vector<RegionRect>& outline) {
  // Opened before the hold: opening talks to the input method, another client.
  fl_open_display();
  XGrabServer(fl_display);
  window.show();
  // Subwindows first: under a compositor the window's own shape does not clip what its
  // subwindows left in its picture.
  for (int i = 0; i < window.children(); ++i) {
    Fl_Window* inner = window.child(i)->as_window();
    if (inner == nullptr) continue;
    inner->show();
    SetWindowShape(*inner, outline);
  }
  // What they drew before their outline, outside the window's own outline, stays in the picture a
  // compositor shows unless the window's background covers it now, while the window is whole (a
  // window without a background is left as it is).
  if (const Window xid = fl_xid(&window)) XClearWindow(fl_display, xid);
  SetWindowShape(window, outline);
  XUngrabServer(fl_display);
  XFlush(fl_display);
}

}  // namespace config
