/*
 * Draws the square pictures beside a message from FLTK primitives, without image files. draw()
 * picks one helper by the stored icon and passes the widget's width as the side, so each shape
 * scales with it; NoIcon paints nothing.
 */
#include "platform/dialogs/dialog_icon.h"

#include <FL/fl_draw.H>

namespace platform {
namespace {

void DrawInformation(int x, int y, int s) {
  fl_color(fl_rgb_color(30, 90, 200));
  fl_pie(x, y, s, s, 0, 360);
  fl_color(FL_WHITE);
  fl_font(FL_TIMES_BOLD, s * 3 / 4);
  fl_draw("i", x, y, s, s, FL_ALIGN_CENTER);
}

void DrawExclamation(int x, int y, int s) {
  fl_color(fl_rgb_color(240, 190, 20));
  fl_begin_complex_polygon();
  fl_vertex(x + s / 2.0, y + 1);
  fl_vertex(x + s - 1, y + s - 2);
  fl_vertex(x + 1, y + s - 2);
  fl_end_complex_polygon();
  fl_color(FL_BLACK);
  fl_font(FL_HELVETICA_BOLD, s * 2 / 3);
  fl_draw("!", x, y + s / 8, s, s, FL_ALIGN_CENTER);
}

void DrawCritical(int x, int y, int s) {
  fl_color(fl_rgb_color(200, 30, 30));
  fl_pie(x, y, s, s, 0, 360);
  fl_color(FL_WHITE);
  fl_line_style(FL_SOLID | FL_CAP_ROUND, s / 8 + 1);
  // For a side of 32 the inset is 9, so both strokes of the cross run between 9 and 23.
  const int in = s * 3 / 10;
  fl_line(x + in, y + in, x + s - in, y + s - in);
  fl_line(x + s - in, y + in, x + in, y + s - in);
  // The line style outlives this call, so it is reset for whatever FLTK draws next.
  fl_line_style(0);
}

}  // namespace

DialogIcon::DialogIcon(int x, int y, int size, MessageIcon icon)
    : Fl_Widget(x, y, size, size), icon_(icon) {}

void DialogIcon::draw() {
  switch (icon_) {
    case MessageIcon::Information:
      DrawInformation(x(), y(), w());
      break;
    case MessageIcon::Exclamation:
      DrawExclamation(x(), y(), w());
      break;
    case MessageIcon::Critical:
      DrawCritical(x(), y(), w());
      break;
    case MessageIcon::NoIcon:
      break;
  }
}

}  // namespace platform
