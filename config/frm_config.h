#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_RGB_Image.H>

#include <memory>
#include <vector>

#include "config/config_environment.h"
#include "config/make_region.h"
#include "config/outlined_window.h"
#include "config/skin_widgets.h"
#include "config/window_drag.h"
#include "settings/config_lines.h"

// The settings window: a borderless window cut to the shape of its skin, with the display size
// list, four check boxes, Save, Quit and a close button. It reads pondix.cfg when it loads and
// writes it on Save. The controls lie in the window's panel (see OutlinedWindow).
class frmConfig : public config::OutlinedWindow {
 public:
  explicit frmConfig(const config::ConfigEnvironment& environment);
  ~frmConfig() override;

  // Takes the skin's outline, then reads the settings file into the controls. When the file
  // cannot be read it says so and returns false: the program must end without showing the window.
  bool Load();

  // Shows the window centred on the screen, cut to its outline from the start, with the keyboard
  // focus on the skin: nothing visible has it until the user moves it with Tab.
  void ShowCentred();

  // The outline taken from the skin at load (row rectangles; empty: a plain rectangle).
  const std::vector<config::RegionRect>& Outline() const { return outline_; }

  // Whether the window closed because the settings file could not be read or written.
  bool Failed() const { return failed_; }

  int handle(int event) override;

  // Controls, front to back.
  Fl_Choice* lstDisplay;
  config::CrossButton* cmdExit;
  config::PictureBox* picPreview;
  config::PictureBox* picDisplay;
  Fl_Check_Button* chkMusic;
  config::CaptionFrame* Frame2;
  Fl_Check_Button* chkFlat;
  Fl_Check_Button* chkFiltering;
  Fl_Check_Button* chkFS;
  config::HorizontalLine* Line3;
  config::PushButton* cmdQuit;
  config::PushButton* cmdSave;
  config::PictureBox* picMainSkin;
  config::StretchedImage* imgIcon;
  config::TitleLabel* lblTitle;

 private:
  void LoadPictures();
  void TakeSkin(const config::Picture& skin);
  bool LoadConfig();
  void Save();
  void CheckDesktop();
  void ConfigFileFailed();

  config::ConfigEnvironment environment_;
  config::WindowDrag drag_;
  settings::ConfigLines lines_;  // the seven lines, as read at load and as last saved
  std::vector<config::RegionRect> outline_;
  bool failed_ = false;
  std::unique_ptr<Fl_RGB_Image> skin_, monitor_, preview_, icon32_, icon16_;
};
