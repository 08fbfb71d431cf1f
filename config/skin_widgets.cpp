#include "config/skin_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace config {
namespace {

// Hands the press, drag and release of a dragging control to the window drag.
int DragEvent(WindowDrag& drag, Fl_Widget& widget, int event) {
  switch (event) {
    case FL_PUSH:
      if (Fl_Window* window = widget.top_window()) drag.Press(*window);
      return 1;
    case FL_DRAG:
      drag.Motion();
      return 1;
    case FL_RELEASE:
      drag.Release();
      return 1;
    default:
      return 0;
  }
}

bool IsPress(int event) {
  return event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE;
}

}  // namespace

PictureBox::PictureBox(int x, int y, int w, int h, Fl_Color background) : Fl_Group(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(background);
}

int PictureBox::handle(int event) {
  if (const int used = Fl_Group::handle(event)) return used;
  if (drag_) return DragEvent(*drag_, *this, event);
  return IsPress(event) ? 1 : 0;
}

void PictureBox::draw() {
  fl_push_clip(x(), y(), w(), h());
  fl_rectf(x(), y(), w(), h(), color());
  if (picture_) picture_->draw(x(), y(), w(), h());
  draw_children();
  fl_pop_clip();
}

StretchedImage::StretchedImage(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {
  box(FL_NO_BOX);
}

void StretchedImage::Picture(Fl_RGB_Image* picture) {
  scaled_.reset(picture ? picture->copy(w(), h()) : nullptr);
  redraw();
}

int StretchedImage::handle(int event) {
  return IsPress(event) ? 1 : Fl_Box::handle(event);
}

void StretchedImage::draw() {
  if (scaled_) scaled_->draw(x(), y());
}

TitleLabel::TitleLabel(int x, int y, int w, int h, const char* text, WindowDrag& drag)
    : Fl_Box(x, y, w, h, text), drag_(drag) {
  box(FL_NO_BOX);
  align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
}

int TitleLabel::handle(int event) {
  if (IsPress(event)) return DragEvent(drag_, *this, event);
  return Fl_Box::handle(event);
}

CaptionFrame::CaptionFrame(int x, int y, int w, int h, const char* caption)
    : Fl_Group(x, y, w, h, caption) {
  box(FL_FLAT_BOX);
  align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
}

int CaptionFrame::handle(int event) {
  if (const int used = Fl_Group::handle(event)) return used;
  return IsPress(event) ? 1 : 0;
}

void CaptionFrame::draw() {
  fl_rectf(x(), y(), w(), h(), color());
  fl_font(labelfont(), labelsize());
  const int text_w = label() ? int(fl_width(label())) : 0;
  const int line_y = y() + labelsize() / 2;
  // An etched border: a dark line with a light one beside it.
  const Fl_Color dark = fl_darker(color()), light = fl_lighter(fl_lighter(color()));
  fl_color(dark);
  fl_rect(x(), line_y, w() - 1, h() - (line_y - y()) - 1);
  fl_color(light);
  fl_rect(x() + 1, line_y + 1, w() - 1, h() - (line_y - y()) - 1);
  if (text_w > 0) {
    fl_rectf(x() + 6, y(), text_w + 4, labelsize() + 1, color());
    fl_color(labelcolor());
    fl_draw(label(), x() + 8, y() + labelsize() - fl_descent() + 1);
  }
  draw_children();
}

HorizontalLine::HorizontalLine(int x, int y, int length) : Fl_Widget(x, y, length, 1) {
  labelcolor(FL_WHITE);
}

void HorizontalLine::draw() {
  fl_color(labelcolor());
  fl_xyline(x(), y(), x() + w() - 1);
}

CrossButton::CrossButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

void CrossButton::draw() {
  draw_box(value() ? down_box() : box(), value() ? fl_darker(color()) : color());
  const int size = std::min(w(), h()) / 2 - 1;
  const int cx = x() + w() / 2, cy = y() + h() / 2;
  fl_color(labelcolor());
  fl_line_style(FL_SOLID, 2);
  fl_line(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2);
  fl_line(cx + size / 2, cy - size / 2, cx - size / 2, cy + size / 2);
  fl_line_style(0);
  if (Fl::focus() == this) draw_focus();
}

}  // namespace config
