/*
 * Draws the settings window's controls and decides which of them keeps a mouse press, drags the
 * window or takes the keyboard focus. The groups offer a mouse event to the controls inside first
 * and act only on what comes back unused. A press then goes to the WindowDrag, if the control has
 * one, or is swallowed so that it does not reach what lies behind. Tab handling depends on whether
 * the focus is on a PictureBox itself or on something inside it.
 */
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
      // Returning 1 for the press makes FLTK send the drag and release to this same widget, unless
      // Press has handed the move over and cleared Fl::pushed.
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

bool NoModifiers() {
  return !Fl::event_state(FL_CTRL | FL_ALT | FL_META);
}

bool IsTab() {
  return Fl::event_key() == FL_Tab && NoModifiers();
}

bool Backward() {
  return Fl::event_state(FL_SHIFT) != 0;
}

// Gives the focus to the first (or, backward, the last) child that takes it.
bool FocusChild(Fl_Group& group, bool backward) {
  const int count = group.children();
  for (int i = 0; i < count; ++i) {
    if (group.child(backward ? count - 1 - i : i)->take_focus()) return true;
  }
  return false;
}

bool IsEnter() {
  return (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) && NoModifiers();
}

}  // namespace

bool IsEnterShortcut(int event) {
  return event == FL_SHORTCUT && IsEnter();
}

PictureBox::PictureBox(int x, int y, int w, int h, Fl_Color background) : Fl_Group(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(background);
}

int PictureBox::handle(int event) {
  if (IsEnterShortcut(event)) return 0;
  switch (event) {
    case FL_FOCUS:
      // Reached backward, the last control inside that takes the focus gets it (the box keeps
      // it for the caller); otherwise the box itself.
      if (IsTab() && Backward()) FocusChild(*this, true);
      return 1;
    case FL_UNFOCUS:
      return 1;
    case FL_KEYBOARD:
      if (!IsTab()) break;
      if (Fl::focus() == this) {
        // Forward into the controls inside; backward, or with none, the window moves on.
        return !Backward() && FocusChild(*this, false) ? 1 : 0;
      }
      // The focused control inside left Tab unused, so FLTK passes it up to here. The group moves
      // the focus to a neighbouring control and returns 0 past either end.
      if (Fl_Group::handle(event)) return 1;
      // Backward past the first control inside: the box itself is the stop before it.
      if (Backward()) {
        Fl::focus(this);
        return 1;
      }
      return 0;
    default:
      break;
  }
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
  // The stretched copy belongs to this control, and a null picture clears it. The size is read
  // now, so set the picture once the control has its final size.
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
  if (IsEnterShortcut(event)) return 0;
  if (const int used = Fl_Group::handle(event)) return used;
  return IsPress(event) ? 1 : 0;
}

void CaptionFrame::draw() {
  fl_rectf(x(), y(), w(), h(), color());
  // The font must be set before fl_width and fl_descent, which measure with the current one.
  fl_font(labelfont(), labelsize());
  const int text_w = label() ? int(fl_width(label())) : 0;
  // The top border runs through the middle of the caption. With y 100, height 50 and label size 12
  // it lies at 106; the heights below shrink by the same 6, so the light line still ends on the
  // last row, 149.
  const int line_y = y() + labelsize() / 2;
  // An etched border: a dark line with a light one beside it.
  const Fl_Color dark = fl_darker(color()), light = fl_lighter(fl_lighter(color()));
  fl_color(dark);
  fl_rect(x(), line_y, w() - 1, h() - (line_y - y()) - 1);
  fl_color(light);
  fl_rect(x() + 1, line_y + 1, w() - 1, h() - (line_y - y()) - 1);
  if (text_w > 0) {
    // Background painted over the border opens a gap for the caption, two pixels wider on each
    // side: text 40 wide starts at x + 8 and the gap runs from x + 6 to x + 50.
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

PushButton::PushButton(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {}

int PushButton::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this && IsEnter()) {
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

CrossButton::CrossButton(int x, int y, int w, int h) : PushButton(x, y, w, h) {}

void CrossButton::draw() {
  draw_box(value() ? down_box() : box(), value() ? fl_darker(color()) : color());
  // A 20 by 20 button gives size 9, so the arms reach 4 pixels from the centre each way.
  const int size = std::min(w(), h()) / 2 - 1;
  const int cx = x() + w() / 2, cy = y() + h() / 2;
  fl_color(labelcolor());
  fl_line_style(FL_SOLID, 2);
  fl_line(cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2);
  fl_line(cx + size / 2, cy - size / 2, cx - size / 2, cy + size / 2);
  // The line style is shared drawing state; without this reset, later lines would also be two
  // pixels thick.
  fl_line_style(0);
  if (Fl::focus() == this) draw_focus();
}

}  // namespace config
