// The shown settings window and its keyboard: what has the focus at first, what Space, Enter and
// Tab do. On an X server of its own (see window_shape_test.cpp): another program's window on a
// shared display would take the X focus, and FLTK's focus with it, in the middle of a test.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "config/frm_config.h"
#include "tests/config/config_window_fixture.h"

namespace {

using config_test::ConfigWindowTest;
using config_test::File;
using config_test::kGameDefault;

// Presses one key in the shown window, as FLTK's X event loop hands it over.
void PressKey(frmConfig& form, int key, int state = 0) {
  static char text[2] = {};
  text[0] = key == ' ' ? ' ' : (key == FL_Enter || key == FL_KP_Enter) ? '\r' : '\0';
  Fl::e_keysym = key;
  Fl::e_state = state;
  Fl::e_text = text;
  Fl::e_length = text[0] ? 1 : 0;
  Fl::handle(FL_KEYBOARD, &form);
}

class ConfigKeyboardTest : public ConfigWindowTest {
 protected:
  // A file that Save would change: only exact capital "TRUE" is kept as it stands.
  const std::string kChangedBySave = File({"true", "640", "480", "FALSE", "TRUE", "FALSE", "18"});

  void SetUp() override {
    ConfigWindowTest::SetUp();
    Put(kChangedBySave);
    ASSERT_TRUE(Open());
    form_->ShowCentred();
    for (int i = 0; i < 40 && !form_->visible(); ++i) Fl::wait(0.05);
    ASSERT_TRUE(form_->visible());
  }
  void TearDown() override {
    if (form_) form_->hide();
    ConfigWindowTest::TearDown();
  }
};

TEST_F(ConfigKeyboardTest, AtFirstNothingVisibleHasTheFocusAndSpaceOrEnterDoNothing) {
  frmConfig& f = *form_;
  EXPECT_EQ(Fl::focus(), f.picMainSkin);
  for (int key : {int(' '), FL_Enter, FL_KP_Enter}) PressKey(f, key);
  EXPECT_EQ(Bytes(), kChangedBySave);
  EXPECT_TRUE(f.shown());
  EXPECT_EQ(Fl::focus(), f.picMainSkin);
}

TEST_F(ConfigKeyboardTest, EnterNeverMovesTheFocus) {
  frmConfig& f = *form_;
  for (Fl_Widget* stop : std::initializer_list<Fl_Widget*>{f.picMainSkin, f.chkFS, f.chkMusic,
                                                           f.picPreview, f.picDisplay}) {
    ASSERT_TRUE(stop->take_focus());
    PressKey(f, FL_Enter);
    EXPECT_EQ(Fl::focus(), stop) << stop->label();
  }
  EXPECT_EQ(Bytes(), kChangedBySave);
}

TEST_F(ConfigKeyboardTest, TabPassesEveryStopInOrderAndShiftTabComesBack) {
  frmConfig& f = *form_;
  // The picture boxes are stops; the frame, the title and the icon are not.
  const std::vector<Fl_Widget*> order = {f.picMainSkin,  f.cmdSave, f.cmdQuit,    f.chkFS,
                                         f.chkFiltering, f.chkFlat, f.chkMusic,   f.picPreview,
                                         f.picDisplay,   f.cmdExit, f.lstDisplay, f.picMainSkin};
  ASSERT_EQ(Fl::focus(), order[0]);
  for (std::size_t i = 1; i < order.size(); ++i) {
    PressKey(f, FL_Tab);
    EXPECT_EQ(Fl::focus(), order[i]) << "after tab " << i;
  }
  for (std::size_t i = order.size() - 1; i-- > 0;) {
    PressKey(f, FL_Tab, FL_SHIFT);
    EXPECT_EQ(Fl::focus(), order[i]) << "back to stop " << i;
  }
  EXPECT_EQ(Bytes(), kChangedBySave);
}

TEST_F(ConfigKeyboardTest, EnterOrSpacePressesTheButtonTabbedTo) {
  frmConfig& f = *form_;
  PressKey(f, FL_Tab);
  ASSERT_EQ(Fl::focus(), f.cmdSave);
  PressKey(f, FL_Enter);
  EXPECT_EQ(Bytes(), kGameDefault);
  Put(kChangedBySave);
  PressKey(f, ' ');
  EXPECT_EQ(Bytes(), kGameDefault);
  EXPECT_TRUE(f.shown());
  PressKey(f, FL_Tab);
  ASSERT_EQ(Fl::focus(), f.cmdQuit);
  PressKey(f, ' ');
  EXPECT_FALSE(f.shown());
}

}  // namespace
