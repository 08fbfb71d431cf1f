/*
 * Builds the settings window, fills it from the settings file and writes the choices back. The
 * constructor only lays out the controls; Load then brings in pictures and settings, and
 * ShowCentred comes after it because it needs the size and outline taken from the skin. lines_
 * carries the file's text between LoadConfig and Save, which replaces the lines that the controls
 * stand for. Failure to read or write the file ends in ConfigFileFailed, whereas a picture that
 * cannot be read is passed over.
 */
#include "config/frm_config.h"

#include <FL/Fl.H>

#include <exception>
#include <string>

#include "config/display_sizes.h"
#include "config/picture_file.h"
#include "config/window_shape.h"
#include "settings/errors.h"

namespace {

using config::ConfigEnvironment;

constexpr int kSkinWidth = 280;
constexpr int kSkinHeight = 180;
// Liberation Sans has the narrow metrics of the classic dialog fonts the layout was made for.
constexpr Fl_Font kFont = FL_FREE_FONT;
constexpr Fl_Font kBoldFont = FL_FREE_FONT + 1;
constexpr Fl_Fontsize kFontSize = 11;
// The monitor picture marks its see-through parts with this colour.
constexpr std::uint32_t kMonitorSeeThrough = 0xFF00FF;
constexpr std::uint32_t kPanelRgb = 0x004000;

// Splits 0xRRGGBB into its bytes: 0x004603 gives red 0, green 70, blue 3.
Fl_Color Rgb(std::uint32_t rgb) {
  return fl_rgb_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

const Fl_Color kPanel = Rgb(kPanelRgb);
const Fl_Color kButtonGreen = Rgb(0x00C000);
const Fl_Color kSkinBody = Rgb(0x004603);

void StyleCheckBox(Fl_Check_Button* box) {
  box->box(FL_FLAT_BOX);
  box->color(kPanel);
  box->labelcolor(FL_WHITE);
  box->labelfont(kFont);
  box->labelsize(kFontSize);
}

void StyleButton(Fl_Button* button) {
  button->box(FL_THIN_UP_BOX);
  button->down_box(FL_THIN_DOWN_BOX);
  button->color(kButtonGreen);
  button->labelfont(kBoldFont);
  button->labelsize(kFontSize);
}

std::unique_ptr<Fl_RGB_Image> LoadImage(const std::filesystem::path& file) {
  const auto picture = config::ReadPicture(file);
  return picture ? config::ToImage(*picture) : nullptr;
}

// The same spelling that LoadConfig compares with, so a saved tick is read back as a tick.
const char* Flag(const Fl_Check_Button* box) {
  return box->value() ? "TRUE" : "FALSE";
}

}  // namespace

frmConfig::frmConfig(const ConfigEnvironment& environment)
    : OutlinedWindow(kSkinWidth, kSkinHeight, "Config"), environment_(environment) {
  // FLTK reads the first character of the name as the style: a space for plain, B for bold.
  Fl::set_font(kFont, " Liberation Sans");
  Fl::set_font(kBoldFont, "BLiberation Sans");
  // Without the window system's frame, the skin and the title label move the window through the
  // shared drag_.
  clear_border();
  xclass("config");
  resizable(nullptr);
  Panel()->color(kSkinBody);
  Panel()->resizable(nullptr);
  Panel()->begin();

  // FLTK draws later children over earlier ones, and moves the keyboard focus in child order:
  // the controls go in from back to front, which is also their tab order.
  picMainSkin = new config::PictureBox(0, 0, kSkinWidth, kSkinHeight, kSkinBody);
  picMainSkin->DragsWindow(&drag_);
  picMainSkin->resizable(nullptr);
  lblTitle = new config::TitleLabel(33, 6, 124, 15, "Pondix Configuration", drag_);
  lblTitle->labelfont(kBoldFont);
  lblTitle->labelsize(kFontSize);
  imgIcon = new config::StretchedImage(13, 5, 16, 16);
  // New widgets join the group that is open. The title and icon are thus children of picMainSkin,
  // and what follows goes into the Panel.
  picMainSkin->end();

  cmdSave = new config::PushButton(162, 147, 47, 24, "Save");
  StyleButton(cmdSave);
  cmdQuit = new config::PushButton(213, 147, 47, 24, "Quit");
  StyleButton(cmdQuit);

  const int fx = 156, fy = 27;  // Frame2's corner; its controls are placed from it
  Frame2 = new config::CaptionFrame(fx, fy, 105, 116, "Graphics");
  Frame2->color(kPanel);
  Frame2->labelcolor(FL_WHITE);
  Frame2->labelfont(kFont);
  Frame2->labelsize(kFontSize);
  Line3 = new config::HorizontalLine(fx + 8, fy + 86, 90);
  // FLTK counts positions from the enclosing window, not from the group, hence the added corner:
  // chkFS stands at 156 + 8 = 164 and 27 + 91 = 118.
  chkFS = new Fl_Check_Button(fx + 8, fy + 91, 92, 22, "Fullscreen");
  StyleCheckBox(chkFS);
  chkFiltering = new Fl_Check_Button(fx + 8, fy + 46, 93, 15, "Bilinear Filtering");
  StyleCheckBox(chkFiltering);
  chkFlat = new Fl_Check_Button(fx + 8, fy + 66, 90, 14, "Render Flat");
  StyleCheckBox(chkFlat);
  Frame2->end();

  chkMusic = new Fl_Check_Button(41, 151, 82, 13, "Play Music");
  StyleCheckBox(chkMusic);

  picPreview = new config::PictureBox(16, 33, 131, 104, kPanel);
  picDisplay = new config::PictureBox(16 + 11, 33 + 9, 109, 82, FL_BLACK);
  picDisplay->end();
  picPreview->end();

  cmdExit = new config::CrossButton(256, 6, 17, 15);
  cmdExit->box(FL_FLAT_BOX);
  cmdExit->down_box(FL_FLAT_BOX);
  cmdExit->color(kButtonGreen);
  cmdExit->labelcolor(FL_BLACK);

  // Lies within Frame2's area but is a child of the Panel. Made last, it is drawn over the frame.
  lstDisplay = new Fl_Choice(163, 45, 92, 21);
  lstDisplay->textfont(kFont);
  lstDisplay->textsize(kFontSize);
  // Calls back even when the entry already selected is picked again, so the desktop warning is
  // repeated.
  lstDisplay->when(FL_WHEN_RELEASE_ALWAYS);
  Panel()->end();

  // FLTK callbacks are plain function pointers, so the lambdas capture nothing and receive the
  // form as the void pointer. Quit and the cross only hide the window, which drops unsaved
  // changes.
  cmdSave->callback([](Fl_Widget*, void* form) { static_cast<frmConfig*>(form)->Save(); }, this);
  cmdQuit->callback([](Fl_Widget*, void* form) { static_cast<frmConfig*>(form)->hide(); }, this);
  cmdExit->callback([](Fl_Widget*, void* form) { static_cast<frmConfig*>(form)->hide(); }, this);
  lstDisplay->callback(
      [](Fl_Widget*, void* form) { static_cast<frmConfig*>(form)->CheckDesktop(); }, this);
  // Closed by the window system: end. Escape would close an FLTK window; this one has no such key.
  callback([](Fl_Widget* window, void*) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    window->hide();
  });
}

frmConfig::~frmConfig() = default;

int frmConfig::handle(int event) {
  // Returning 0 tells FLTK that the event was not used, and OutlinedWindow does not get to see it.
  if (config::IsEnterShortcut(event)) return 0;
  return OutlinedWindow::handle(event);
}

// False means that the settings could not be read; the message has then been shown and the window
// hidden.
bool frmConfig::Load() {
  LoadPictures();
  return LoadConfig();
}

void frmConfig::LoadPictures() {
  const std::filesystem::path& dir = environment_.data_dir;
  if (const auto skin = config::ReadPicture(dir / "skin.bmp")) TakeSkin(*skin);

  if (const auto monitor = config::ReadPicture(dir / "monitor.bmp")) {
    // Fills the marked parts with the panel's colour, which is also picPreview's own, so the
    // monitor blends into its surroundings.
    monitor_ = config::ToImage(config::ReplaceColour(*monitor, kMonitorSeeThrough, kPanelRgb));
    // The widget gets a bare pointer; ownership stays with the member.
    picPreview->Picture(monitor_.get());
  }
  preview_ = LoadImage(dir / "preview.bmp");
  picDisplay->Picture(preview_.get());

  icon32_ = LoadImage(dir / "icon32.bmp");
  icon16_ = LoadImage(dir / "icon16.bmp");
  const Fl_RGB_Image* icons[2] = {};
  int count = 0;
  for (const auto* icon : {icon32_.get(), icon16_.get()}) {
    // Packs the icons found to the front: with only icon16_ loaded, it becomes icons[0] and count
    // is 1.
    if (icon) icons[count++] = icon;
  }
  if (count > 0) this->icons(icons, count);
  imgIcon->Picture(icon16_ ? icon16_.get() : icon32_.get());
}

// The skin becomes the background picture, sets the window's size and gives its outline.
void frmConfig::TakeSkin(const config::Picture& skin) {
  skin_ = config::ToImage(skin);
  picMainSkin->Picture(skin_.get());
  picMainSkin->size(skin.width, skin.height);
  // Without a skin this is not reached, and the window keeps the 280 by 180 of the constructor.
  size(skin.width, skin.height);
  outline_ = config::MakeRegion(skin);
}

bool frmConfig::LoadConfig() {
  // Added in table order, so a position in the list is also an index into kDisplaySizes;
  // LoadConfig, Save and CheckDesktop depend on that.
  for (const config::DisplaySize& entry : config::kDisplaySizes) {
    lstDisplay->add(std::string(entry.entry).c_str());
  }
  try {
    lines_ = settings::ReadConfigLines(environment_.settings_file);
  } catch (const std::exception&) {
    ConfigFileFailed();
    return false;
  }
  // Only the exact text TRUE sets a tick; any other text counts as off.
  chkFS->value(lines_.FullscreenLine == "TRUE");
  chkMusic->value(lines_.MusicLine == "TRUE");
  chkFiltering->value(lines_.FilteringLine == "TRUE");
  chkFlat->value(lines_.FlatLine == "TRUE");
  if (const auto index = config::SizeIndexForWidth(lines_.WidthLine)) lstDisplay->value(*index);
  return true;
}

void frmConfig::Save() {
  lines_.FullscreenLine = Flag(chkFS);
  const int choice = lstDisplay->value();
  // With no entry selected the value is -1 and the size lines stay as read. A file with width
  // 1280, which the list lacks, keeps its width and height until the player picks an entry.
  if (choice >= 0 && choice < int(config::kDisplaySizes.size())) {
    lines_.WidthLine = config::kDisplaySizes[choice].width;
    lines_.HeightLine = config::kDisplaySizes[choice].height;
  }
  lines_.MusicLine = Flag(chkMusic);
  lines_.FilteringLine = Flag(chkFiltering);
  lines_.FlatLine = Flag(chkFlat);
  try {
    settings::WriteConfigLines(lines_, environment_.settings_file);
  } catch (const std::exception&) {
    ConfigFileFailed();
  }
}

// Only warns; the choice stands. It goes by the present state of chkFS, not the saved line: on a
// desktop 720 high, 1024x768 warns when windowed and not in full screen.
void frmConfig::CheckDesktop() {
  const int choice = lstDisplay->value();
  if (choice < 0 || choice >= int(config::kDisplaySizes.size())) return;
  if (config::DesktopTooSmall(config::kDisplaySizes[choice], environment_.desktop_height(),
                              chkFS->value() != 0)) {
    environment_.dialogs.MessageBox(std::string(config::kDesktopWarning), "Config",
                                    platform::MessageIcon::Critical);
  }
}

// Reading or writing the settings file failed: the program says so and ends.
void frmConfig::ConfigFileFailed() {
  // Set before hiding, so that this ending can be told from an ordinary Quit.
  failed_ = true;
  environment_.dialogs.MessageBox("Sorry, config file not found", "Error",
                                  platform::MessageIcon::NoIcon);
  hide();
}

void frmConfig::ShowCentred() {
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  // Adds the screen's own origin, as screen 0 need not start at 0,0. On a 1920 by 1080 screen at
  // the origin, a 280 by 180 window goes to 820,450.
  position(sx + (sw - w()) / 2, sy + (sh - h()) / 2);
  config::ShowShaped(*this, outline_);
  // Offers the focus to the background picture rather than to one of the controls.
  picMainSkin->take_focus();
}
