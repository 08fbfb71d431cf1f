// The FLTK dialogs on a real X display: what they show, what they return, and the keyboard focus
// they take and hand back.

// Xlib's headers (through FLTK's) define None as a macro: everything that names None comes first.
// clang-format off
#include <gtest/gtest.h>
#include "platform/dialogs/dialog_icon.h"
#include "platform/dialogs/fltk_dialogs.h"
#include "platform/dialogs/label_text.h"
#include "tests/config/private_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
// clang-format on

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace platform {
namespace {

// Registered during static initialization, so the environment's setup runs before the first test.
// GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new config_test::PrivateDisplay);

// A plain X window of another "program" that had the focus before the dialog opened.
class OtherWindow {
 public:
  OtherWindow() {
    fl_open_display();
    window_ =
        XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 10, 10, 200, 100, 0, 0, 0);
    XMapWindow(fl_display, window_);
    XSync(fl_display, False);
    // The X server refuses to focus a window that is not viewable, and mapping takes effect with a
    // delay, so this waits up to 200 times 0.01 seconds, about two seconds, before asking for the
    // focus.
    for (int i = 0; i < 200 && !Viewable(); ++i) Fl::wait(0.01);
    XSetInputFocus(fl_display, window_, RevertToParent, CurrentTime);
    XSync(fl_display, False);
  }
  ~OtherWindow() {
    XDestroyWindow(fl_display, window_);
    // Waits until the server has handled the destruction, so that afterwards the id really names
    // no window.
    XSync(fl_display, False);
  }
  Window id() const { return window_; }

 private:
  bool Viewable() const {
    XWindowAttributes a;
    return XGetWindowAttributes(fl_display, window_, &a) && a.map_state == IsViewable;
  }
  Window window_;
};

bool HasModalState(Window window) {
  const Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(fl_display, "_NET_WM_STATE_MODAL", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Asks for at most 32 atoms. Xlib hands back format 32 data as an array of longs, whatever their
  // size, which is why the bytes can be read as Atom values. The buffer belongs to the caller and
  // is freed even when the format does not match.
  if (XGetWindowProperty(fl_display, window, state, 0, 32, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == modal;
  }
  if (data != nullptr) XFree(data);
  return found;
}

Window FocusedWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(fl_display, &focus, &revert);
  return focus;
}

// What a test saw while the dialog was open, and how it closed it.
struct Visit {
  std::function<void(Fl_Window&)> act;  // looks at the open dialog and closes it
  bool visited = false;
  Window dialog = 0;
  Window focus_while_open = 0;
  Window transient_for = 0;  // WM_TRANSIENT_FOR of the open dialog
  bool modal_state = false;  // _NET_WM_STATE names _NET_WM_STATE_MODAL
  // The time limits in VisitDialog count from here, so a Visit should be created just before its
  // dialog opens.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Waits for the modal dialog to be up and to hold the focus (or for two seconds), then acts. A
// dialog that never becomes modal is closed after three seconds without a visit.
void VisitDialog(void* data) {
  // The dialog call blocks until the dialog closes, so the test gets in through this timeout, run
  // by the dialog's own event loop. A timeout fires once; each early return that wants another
  // look has to arm it again.
  auto* visit = static_cast<Visit*>(data);
  const auto waited = std::chrono::steady_clock::now() - visit->started;
  Fl_Window* dialog = Fl::modal();
  if (!dialog || !fl_xid(dialog)) {
    if (waited < std::chrono::seconds(3)) {
      Fl::repeat_timeout(0.02, VisitDialog, data);
    } else if (Fl_Window* stray = Fl::first_window()) {
      // Hiding the window lets the blocked dialog call return, so the test fails on visited
      // instead of hanging.
      stray->hide();
    }
    return;
  }
  // Focus arrives from the X server with a delay. After two seconds the visit goes ahead
  // regardless, and a missing focus then shows up as a failed expectation on focus_while_open.
  if (FocusedWindow() != fl_xid(dialog) && waited < std::chrono::seconds(2)) {
    Fl::repeat_timeout(0.02, VisitDialog, data);
    return;
  }
  visit->visited = true;
  // Everything about the open dialog is noted before act runs, because act closes it.
  visit->dialog = fl_xid(dialog);
  visit->focus_while_open = FocusedWindow();
  Window owner = 0;
  if (XGetTransientForHint(fl_display, visit->dialog, &owner)) visit->transient_for = owner;
  visit->modal_state = HasModalState(visit->dialog);
  visit->act(*dialog);
}

// Looks at direct children only and returns the first of type W, or null. Without a label any
// child of that type matches.
template <class W>
W* FindChild(Fl_Window& window, const char* label = nullptr) {
  for (int i = 0; i < window.children(); ++i) {
    auto* w = dynamic_cast<W*>(window.child(i));
    if (w && (!label || (w->label() && std::string(w->label()) == label))) return w;
  }
  return nullptr;
}

void Press(Fl_Window& window, const char* label) {
  Fl_Button* button = FindChild<Fl_Button>(window, label);
  ASSERT_NE(button, nullptr) << label;
  // Runs the button's callback directly, so no mouse event or pointer position is involved.
  button->do_callback();
}

// FLTK reads an at sign in a label as the start of a symbol and draws a doubled one as a single
// character. Each one is doubled by itself, so "@@" becomes four.
TEST(LabelText, ShowsAtSignsLiterally) {
  EXPECT_EQ(PlainLabelText("mail me@home"), "mail me@@home");
  EXPECT_EQ(PlainLabelText("@@"), "@@@@");
  EXPECT_EQ(PlainLabelText("plain"), "plain");
}

struct MessageCase {
  const char* name;
  MessageIcon icon;
  bool has_picture;
  const char* text;
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageBoxTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageBoxTest, ShowsTextTitleIconAndOkThenGivesTheFocusBack) {
  OtherWindow other;
  FltkDialogs dialogs(other.id());
  std::string title, text;
  const DialogIcon* icon = nullptr;
  MessageIcon icon_kind = MessageIcon::NoIcon;
  bool text_fits = false;
  Visit visit;
  visit.act = [&](Fl_Window& dialog) {
    title = dialog.label() ? dialog.label() : "";
    const Fl_Button* ok = FindChild<Fl_Button>(dialog, "OK");
    for (int i = 0; i < dialog.children(); ++i) {
      auto* box = dynamic_cast<Fl_Box*>(dialog.child(i));
      if (!box || !box->label()) continue;
      text = box->label();
      // The text, wrapped as FLTK draws it inside the box (3 pixels in from each side), ends
      // inside the box and above the button.
      int w = box->w() - 6, h = 0;
      // fl_measure uses the current font, so the box's own font has to be set first. It takes w as
      // the wrapping width and overwrites both w and h with the measured size.
      fl_font(box->labelfont(), box->labelsize());
      fl_measure(box->label(), w, h);
      text_fits = ok && h <= box->h() && box->y() + box->h() <= ok->y() &&
                  box->x() + box->w() <= dialog.w();
    }
    icon = FindChild<DialogIcon>(dialog);
    if (icon) icon_kind = icon->Icon();
    Press(dialog, "OK");
  };
  // Armed before MessageBox is called, since that call does not return until the visit has closed
  // the dialog.
  Fl::add_timeout(0.02, VisitDialog, &visit);
  dialogs.MessageBox(GetParam().text, "Error", GetParam().icon);

  ASSERT_TRUE(visit.visited);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, GetParam().text);
  EXPECT_TRUE(text_fits);
  // The dialog is closed by now, so the icon pointer is only compared with null; its kind was
  // copied during the visit.
  EXPECT_EQ(icon != nullptr, GetParam().has_picture);
  if (GetParam().has_picture) {
    EXPECT_EQ(icon_kind, GetParam().icon);
  }
  EXPECT_EQ(visit.focus_while_open, visit.dialog);
  EXPECT_EQ(visit.transient_for, other.id());
  EXPECT_TRUE(visit.modal_state);
  EXPECT_EQ(FocusedWindow(), other.id());
}

// The case name becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores. The long text is there to make the wrapping and fit check meaningful.
INSTANTIATE_TEST_SUITE_P(
    Icons, MessageBoxTest,
    ::testing::Values(
        MessageCase{"None", MessageIcon::NoIcon, false, "Sorry, config file not found"},
        MessageCase{"Information", MessageIcon::Information, true, "Short"},
        MessageCase{"Exclamation", MessageIcon::Exclamation, true, "Sorry, config file not found"},
        MessageCase{"CriticalLong", MessageIcon::Critical, true,
                    "You chose a display size that, when windowed, will be bigger than your "
                    "desktop. Either select a lower resolution or switch to full screen."}),
    [](const auto& info) { return std::string(info.param.name); });

struct InputCase {
  const char* name;
  const char* typed;
  const char* button;  // nullptr: closed by the window system
  const char* result;
};
void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

class InputBoxTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputBoxTest, ReturnsTheTextOnOkAndNothingOtherwise) {
  OtherWindow other;
  FltkDialogs dialogs;
  // Names the owner through the setter, where the message box test uses the constructor, so both
  // ways are covered.
  dialogs.SetReturnWindow(other.id());
  std::string title, initial;
  bool input_focused = false;
  Visit visit;
  visit.act = [&](Fl_Window& dialog) {
    title = dialog.label() ? dialog.label() : "";
    Fl_Input* input = FindChild<Fl_Input>(dialog);
    ASSERT_NE(input, nullptr);
    initial = input->value();
    input_focused = Fl::focus() == input;
    // Typed only after the initial text and the focus have been noted, or the check for an empty
    // field would see the test's own text.
    input->value(GetParam().typed);
    if (GetParam().button) {
      Press(dialog, GetParam().button);
    } else {
      // FLTK runs the window's own callback when the window manager asks it to close, so this
      // stands for the close button.
      dialog.do_callback();
    }
  };
  Fl::add_timeout(0.02, VisitDialog, &visit);
  const std::string answer = dialogs.InputBox("Enter a code", "Pondix");

  ASSERT_TRUE(visit.visited);
  EXPECT_EQ(answer, GetParam().result);
  EXPECT_EQ(title, "Pondix");
  EXPECT_EQ(initial, "");
  EXPECT_TRUE(input_focused);
  EXPECT_EQ(visit.focus_while_open, visit.dialog);
  EXPECT_EQ(visit.transient_for, other.id());
  EXPECT_TRUE(visit.modal_state);
  EXPECT_EQ(FocusedWindow(), other.id());
}

// Cancel and closing drop the text "typed" and return an empty string, the same answer as OK on an
// empty field, so a caller cannot tell these apart. The at sign in the first case must come back
// single, not doubled as in a label.
INSTANTIATE_TEST_SUITE_P(Answers, InputBoxTest,
                         ::testing::Values(InputCase{"Ok", "frog@pond 1", "OK", "frog@pond 1"},
                                           InputCase{"OkEmpty", "", "OK", ""},
                                           InputCase{"Cancel", "typed", "Cancel", ""},
                                           InputCase{"Closed", "typed", nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no owner named, the dialog still takes the focus while open but carries no WM_TRANSIENT_FOR
// hint, which Visit reports as 0.
TEST(FltkDialogs, WithoutAReturnWindowTheFocusIsLeftAlone) {
  FltkDialogs dialogs;
  Visit visit;
  visit.act = [](Fl_Window& dialog) { Press(dialog, "OK"); };
  Fl::add_timeout(0.02, VisitDialog, &visit);
  dialogs.MessageBox("text", "title", MessageIcon::Information);
  EXPECT_TRUE(visit.visited);
  EXPECT_EQ(visit.focus_while_open, visit.dialog);
  EXPECT_EQ(visit.transient_for, 0u);
}

// A program's window that is not shown yet (the game's window during start-up) has nothing for a
// dialog to stay above: the dialog stands alone, and the focus stays with it.
TEST(FltkDialogs, AHiddenReturnWindowIsNotAnOwner) {
  fl_open_display();
  // Created but never mapped, so the id is valid while the window is not viewable.
  const Window hidden =
      XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 0, 0, 50, 50, 0, 0, 0);
  FltkDialogs dialogs(hidden);
  Visit visit;
  visit.act = [](Fl_Window& dialog) { Press(dialog, "OK"); };
  Fl::add_timeout(0.02, VisitDialog, &visit);
  dialogs.MessageBox("text", "title", MessageIcon::NoIcon);
  EXPECT_TRUE(visit.visited);
  EXPECT_EQ(visit.transient_for, 0u);
  XDestroyWindow(fl_display, hidden);
}

TEST(FltkDialogs, AReturnWindowThatIsGoneIsIgnored) {
  Window gone = 0;
  {
    OtherWindow other;
    gone = other.id();
  }
  FltkDialogs dialogs(gone);
  Visit visit;
  visit.act = [](Fl_Window& dialog) { Press(dialog, "OK"); };
  Fl::add_timeout(0.02, VisitDialog, &visit);
  dialogs.MessageBox("text", "title", MessageIcon::NoIcon);
  EXPECT_TRUE(visit.visited);
  EXPECT_EQ(visit.transient_for, 0u);
  // The other checks would pass even if the focus were still reported on the old id, so this is
  // tested separately.
  EXPECT_NE(FocusedWindow(), gone);
}

}  // namespace
}  // namespace platform
