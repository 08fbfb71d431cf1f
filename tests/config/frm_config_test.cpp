// The settings window without showing it: loading, saving, the desktop check, its controls.
#include "config/frm_config.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/config/config_window_fixture.h"

namespace {

using config_test::ConfigWindowTest;
using config_test::File;
using config_test::kGameDefault;

// The size list as the window must offer it: the entry, and the width and height lines it writes.
struct SizeEntry {
  const char* entry;
  const char* width;
  const char* height;
};
// Positions matter: Choose and DesktopCase::entry take an index into this order, so 0 is 320x240
// and 4 is 1024x768. A size put in the middle would shift the cases that name an entry by number.
const SizeEntry kSizes[] = {{"320x240", "320", "240"},
                            {"512x384", "512", "384"},
                            {"640x480", "640", "480"},
                            {"800x600", "800", "600"},
                            {"1024x768", "1024", "768"}};

const char* const kDesktopWarning =
    "You chose a display size that, when windowed, will be bigger than your desktop. Either select "
    "a lower resolution or switch to full screen.";
// The same text is expected whether the file is missing, too short or cannot be written back.
const char* const kFileFailure = "Sorry, config file not found";

TEST_F(ConfigWindowTest, ListHoldsTheFiveSizesInOrder) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  std::vector<std::string> entries;
  // FLTK counts the menu's terminating item in size(). That item has no label, and a std::string
  // must not be built from its null pointer, hence the minus one.
  for (int i = 0; i < form_->lstDisplay->size() - 1; ++i) {
    entries.push_back(form_->lstDisplay->menu()[i].label());
  }
  EXPECT_EQ(entries,
            (std::vector<std::string>{"320x240", "512x384", "640x480", "800x600", "1024x768"}));
}

TEST_F(ConfigWindowTest, GameDefaultFileShows640x480WithOnlyFilteringTicked) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Choice(), "640x480");
  EXPECT_TRUE(form_->chkFiltering->value());
  EXPECT_FALSE(form_->chkFS->value());
  EXPECT_FALSE(form_->chkFlat->value());
  EXPECT_FALSE(form_->chkMusic->value());
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ConfigWindowTest, SavingAtOnceWritesTheSameBytesForEveryFlagAndSize) {
  for (int flags = 0; flags < 16; ++flags) {
    for (const SizeEntry& size : kSizes) {
      auto flag = [flags](int bit) { return flags & (1 << bit) ? "TRUE" : "FALSE"; };
      const std::string original =
          File({flag(0), size.width, size.height, flag(1), flag(2), flag(3), "18"});
      // Each round writes its own file and opens again, so 16 x 5 = 80 files go through a load and
      // a save with no edit between.
      Put(original);
      ASSERT_TRUE(Open());
      EXPECT_EQ(Choice(), size.entry);
      Click(form_->cmdSave);
      EXPECT_EQ(Bytes(), original) << "flags " << flags << ", " << size.entry;
    }
  }
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ConfigWindowTest, OnlyExactCapitalTrueTicksABox) {
  Put(File({"true", "640", "480", "True", "TRUE ", "yes", "18"}));
  ASSERT_TRUE(Open());
  // The reader drops the blank after "TRUE ", so only that box is ticked.
  EXPECT_FALSE(form_->chkFS->value());
  EXPECT_FALSE(form_->chkMusic->value());
  EXPECT_TRUE(form_->chkFiltering->value());
  EXPECT_FALSE(form_->chkFlat->value());
  Click(form_->cmdSave);
  // Saving writes the state of the boxes, not the words that were read: "true", "True" and "yes"
  // all come back as "FALSE".
  EXPECT_EQ(Bytes(), File({"FALSE", "640", "480", "FALSE", "TRUE", "FALSE", "18"}));
}

// The lines of one file, and what the window must show and write back for them. The name becomes
// part of the test's name, where GoogleTest takes only letters, digits and underscores.
struct SizeCase {
  const char* name;
  std::vector<std::string> file;
  const char* shown;  // the list's choice after loading
  std::vector<std::string> saved;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase; without it a failure would print the raw bytes of the case.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ConfigWindowTest.
class SizeLinesTest : public ConfigWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLinesTest, ListShowsTheWidthsEntryAndSaveWritesItsLines) {
  Put(File(GetParam().file));
  ASSERT_TRUE(Open());
  EXPECT_EQ(Choice(), GetParam().shown);
  Click(form_->cmdSave);
  EXPECT_EQ(Bytes(), File(GetParam().saved));
}

// The width alone picks the entry, and a known entry then sets both lines: 1024 with 600 is saved
// as 1024 with 768. With the unlisted width 700, the height 555 stays as read, and so does the
// seventh line "25ms".
INSTANTIATE_TEST_SUITE_P(
    Files, SizeLinesTest,
    ::testing::Values(SizeCase{"WidthAloneChoosesTheEntry",
                               {"FALSE", "1024", "600", "FALSE", "TRUE", "FALSE", "18"},
                               "1024x768",
                               {"FALSE", "1024", "768", "FALSE", "TRUE", "FALSE", "18"}},
                      SizeCase{"UnknownWidthShowsNothingAndGoesBackAsRead",
                               {"FALSE", "700", "555", "FALSE", "TRUE", "FALSE", "25ms"},
                               "",
                               {"FALSE", "700", "555", "FALSE", "TRUE", "FALSE", "25ms"}},
                      SizeCase{"EighthLineIsDropped",
                               {"TRUE", "800", "600", "TRUE", "FALSE", "TRUE", "40", "extra"},
                               "800x600",
                               {"TRUE", "800", "600", "TRUE", "FALSE", "TRUE", "40"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigWindowTest, ChoicesAndTicksAreSavedAndTheWindowStaysOpen) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  Choose(3);  // 800x600
  form_->chkFS->value(1);
  form_->chkFiltering->value(0);
  form_->chkMusic->value(1);
  Click(form_->cmdSave);
  EXPECT_EQ(Bytes(), File({"TRUE", "800", "600", "TRUE", "FALSE", "FALSE", "18"}));
  // The second save starts from the state the first one left: only the sixth line changes, and the
  // earlier choices must still be there.
  form_->chkFlat->value(1);
  Click(form_->cmdSave);
  EXPECT_EQ(Bytes(), File({"TRUE", "800", "600", "TRUE", "FALSE", "TRUE", "18"}));
  EXPECT_FALSE(form_->Failed());
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ConfigWindowTest, QuitAndCloseButtonLeaveTheFileAlone) {
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
  // types, and the braced list needs a single one. The form is passed in so that the button is
  // taken from the window opened in that round.
  for (Fl_Widget* (*button)(frmConfig&) : {+[](frmConfig& f) -> Fl_Widget* { return f.cmdQuit; },
                                           +[](frmConfig& f) -> Fl_Widget* { return f.cmdExit; }}) {
    Put(kGameDefault);
    ASSERT_TRUE(Open());
    // Without a pending change, a button that saved by mistake would write the same bytes and go
    // unnoticed.
    Choose(4);
    form_->chkFlat->value(1);
    Click(button(*form_));
    EXPECT_EQ(Bytes(), kGameDefault);
    EXPECT_FALSE(form_->Failed());
  }
}

struct BadFileCase {
  const char* name;
  const char* bytes;  // nullptr: no file at all
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableFileTest : public ConfigWindowTest,
                           public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnreadableFileTest, SaysSoAndRefusesToOpen) {
  // A null pointer skips Put, so Open runs with no file in the directory; the check at the end
  // branches on the same pointer.
  if (GetParam().bytes) Put(GetParam().bytes);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(form_->Failed());
  EXPECT_FALSE(form_->shown());
  // Exactly one dialog: the failure must not be reported twice. ASSERT stops the test here,
  // because indexing an empty list below would be undefined.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, kFileFailure);
  EXPECT_EQ(dialogs_.shown[0].title, "Error");
  // The settings program never creates or changes the file.
  if (GetParam().bytes) {
    EXPECT_EQ(Bytes(), GetParam().bytes);
  } else {
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pondix.cfg"));
  }
}

// Seven lines are the minimum: six are refused, while the eight-line file of SizeLinesTest loads
// and merely loses its last line.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(BadFileCase{"Missing", nullptr},
                      BadFileCase{"SixLines", "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n"},
                      BadFileCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigWindowTest, FailedSaveSaysSoAndEndsKeepingNoHalfFile) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  // The program directory disappears under the window: the file can no longer be written.
  std::filesystem::remove_all(dir_);
  form_->chkMusic->value(1);
  Click(form_->cmdSave);
  EXPECT_TRUE(form_->Failed());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, kFileFailure);
  EXPECT_EQ(dialogs_.shown[0].title, "Error");
  // A failed save must not bring the directory back either.
  EXPECT_FALSE(std::filesystem::exists(dir_));
}

// The entry is an index into kSizes. Only the desktop's height is given, since that is what the
// cases vary.
struct DesktopCase {
  int entry;
  int desktop_height;
  bool fullscreen;
  bool warns;
};
// Entry 4 on a desktop of 600 prints as "1024x768 on 600 windowed".
void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << kSizes[c.entry].entry << " on " << c.desktop_height
      << (c.fullscreen ? " full screen" : " windowed");
}

class DesktopCheckTest : public ConfigWindowTest,
                         public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopCheckTest, WarnsOnlyAboutAWindowTallerThanTheDesktop) {
  const DesktopCase& c = GetParam();
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  // Height and full-screen tick are set before Choose, because the check runs at the moment an
  // entry is picked and uses the values it finds then.
  desktop_height_ = c.desktop_height;
  form_->chkFS->value(c.fullscreen);
  Choose(c.entry);
  if (c.warns) {
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, kDesktopWarning);
    EXPECT_EQ(dialogs_.shown[0].title, "Config");
    EXPECT_EQ(dialogs_.shown[0].icon, platform::MessageIcon::Critical);
  } else {
    EXPECT_TRUE(dialogs_.shown.empty());
  }
  // The choice stays and can be saved either way.
  EXPECT_EQ(Choice(), kSizes[c.entry].entry);
  Click(form_->cmdSave);
  EXPECT_EQ(Bytes(), File({c.fullscreen ? "TRUE" : "FALSE", kSizes[c.entry].width,
                           kSizes[c.entry].height, "FALSE", "TRUE", "FALSE", "18"}));
}

// The limit itself is allowed: 800x600 fits a desktop of 600 without a warning but not one of 599.
// Full screen silences the warning that 1024x768 on 600 gives in a window.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopCheckTest,
    ::testing::Values(DesktopCase{4, 768, false, false}, DesktopCase{4, 600, false, true},
                      DesktopCase{4, 600, true, false}, DesktopCase{3, 600, false, false},
                      DesktopCase{3, 599, false, true}, DesktopCase{0, 200, false, true},
                      DesktopCase{2, 768, false, false}));

TEST_F(ConfigWindowTest, TickingFullscreenAfterwardsDoesNotCheckAgain) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  desktop_height_ = 600;
  Choose(4);
  form_->chkFS->value(1);
  // In FLTK, value() changes the box without running its callback, so the callback is called by
  // hand, as a click would do.
  form_->chkFS->do_callback();
  form_->chkFS->value(0);
  form_->chkFS->do_callback();
  // The one dialog comes from Choose(4), as 768 is more than 600. Unticking full screen brings the
  // same conflict back but adds no second warning.
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(ConfigWindowTest, TakesTheSkinsSizeAndOutlineAndEveryControlLiesInsideIt) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  EXPECT_EQ(form_->w(), 280);
  EXPECT_EQ(form_->h(), 180);
  EXPECT_EQ(form_->Outline().size(), 192u);
  // Right and bottom edges lie just outside a rectangle, so a point on them belongs to it only if
  // another rectangle covers it.
  auto inside = [&](int x, int y) {
    for (const config::RegionRect& r : form_->Outline()) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  };
  for (Fl_Widget* control : std::initializer_list<Fl_Widget*>{
           form_->lstDisplay, form_->cmdExit, form_->picPreview, form_->chkMusic, form_->Frame2,
           form_->cmdQuit, form_->cmdSave, form_->imgIcon, form_->lblTitle}) {
    // Counts the control's pixels outside the outline, so even one clipped corner pixel fails.
    int cut = 0;
    for (int y = control->y(); y < control->y() + control->h(); ++y) {
      for (int x = control->x(); x < control->x() + control->w(); ++x) cut += !inside(x, y);
    }
    EXPECT_EQ(cut, 0) << control->label();
  }
}

TEST_F(ConfigWindowTest, ControlsSitInFrontOfTheOnesListedAfterThem) {
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  frmConfig& f = *form_;
  // Front to back within each container; FLTK draws and hit-tests later children on top.
  const std::vector<std::vector<Fl_Widget*>> stacks = {
      {f.lstDisplay, f.cmdExit, f.picPreview, f.chkMusic, f.Frame2, f.cmdQuit, f.cmdSave,
       f.picMainSkin},
      {f.chkFlat, f.chkFiltering, f.chkFS, f.Line3},
      {f.imgIcon, f.lblTitle},
      {f.picDisplay}};
  // Pairs with stacks by index: containers[s] must be the parent of everything in stacks[s].
  const std::vector<Fl_Group*> containers = {f.Panel(), f.Frame2, f.picMainSkin, f.picPreview};
  for (std::size_t s = 0; s < stacks.size(); ++s) {
    for (std::size_t i = 0; i + 1 < stacks[s].size(); ++i) {
      // A higher child index is nearer the front, so the widget listed first must have the greater
      // one.
      EXPECT_GT(containers[s]->find(stacks[s][i]), containers[s]->find(stacks[s][i + 1]))
          << "stack " << s << " position " << i;
    }
    // Needed beside the order check: find() returns the number of children for a widget it does
    // not hold, which would pass as the frontmost. It is also the only check for the single-entry
    // stack.
    for (Fl_Widget* w : stacks[s]) EXPECT_EQ(w->parent(), containers[s]);
  }
}

TEST_F(ConfigWindowTest, MissingPicturesLeaveAPlainWindowThatStillWorks) {
  // The pictures must be gone before Open, so that the window is built without them.
  std::filesystem::remove(dir_ / "skin.bmp");
  std::filesystem::remove(dir_ / "monitor.bmp");
  Put(kGameDefault);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(form_->Outline().empty());
  EXPECT_EQ(form_->w(), 280);
  EXPECT_EQ(form_->picPreview->Picture(), nullptr);
  EXPECT_EQ(form_->picDisplay->Picture(), nullptr);
  Click(form_->cmdSave);
  EXPECT_EQ(Bytes(), kGameDefault);
}

}  // namespace
