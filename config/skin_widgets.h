#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>

#include <memory>

#include "config/window_drag.h"

// The settings window's own kinds of controls. Presses on a picture, the icon or the frame stay
// with that control; presses on the skin or the title drag the window.
namespace config {

// Whether `event` is Enter offered as a shortcut. FLTK's groups move the keyboard focus on it;
// in this window Enter only presses a focused button, so the groups refuse it.
bool IsEnterShortcut(int event);

// A picture box: a background colour with a picture at its top-left corner, and controls inside.
// With a WindowDrag, a press on its bare area drags the window. It is a stop of the keyboard
// focus that shows nothing and does nothing with keys: Tab moves on to the controls inside it,
// then past it; Shift+Tab comes back through them to the box itself.
class PictureBox : public Fl_Group {
 public:
  PictureBox(int x, int y, int w, int h, Fl_Color background);

  void Picture(Fl_RGB_Image* picture) { picture_ = picture; }
  Fl_RGB_Image* Picture() const { return picture_; }
  void DragsWindow(WindowDrag* drag) { drag_ = drag; }

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  Fl_RGB_Image* picture_ = nullptr;
  WindowDrag* drag_ = nullptr;
};

// An image control that stretches its picture to its own size.
class StretchedImage : public Fl_Box {
 public:
  StretchedImage(int x, int y, int w, int h);

  void Picture(Fl_RGB_Image* picture);
  bool HasPicture() const { return scaled_ != nullptr; }

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  std::unique_ptr<Fl_Image> scaled_;
};

// A label with a transparent background; a press on it drags the window.
class TitleLabel : public Fl_Box {
 public:
  TitleLabel(int x, int y, int w, int h, const char* text, WindowDrag& drag);

  int handle(int event) override;

 private:
  WindowDrag& drag_;
};

// A frame: an etched border with its caption set into the top edge, around its controls.
class CaptionFrame : public Fl_Group {
 public:
  CaptionFrame(int x, int y, int w, int h, const char* caption);

  int handle(int event) override;

 protected:
  void draw() override;
};

// A one-pixel horizontal line in the label colour.
class HorizontalLine : public Fl_Widget {
 public:
  HorizontalLine(int x, int y, int length);

 protected:
  void draw() override;
};

// A push button that Enter presses as well as Space while it has the keyboard focus.
class PushButton : public Fl_Button {
 public:
  PushButton(int x, int y, int w, int h, const char* label = nullptr);

  int handle(int event) override;
};

// A small button showing a cross.
class CrossButton : public PushButton {
 public:
  CrossButton(int x, int y, int w, int h);

 protected:
  void draw() override;
};

}  // namespace config
