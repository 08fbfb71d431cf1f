/*
 * Builds the message box and the input box as FLTK windows sized to their text. Both methods
 * escape the text, measure it, compute the layout and create the widgets before the window's
 * end(), which makes them its children. RunModal then handles events until a callback hides the
 * window. The window lives on the stack and deletes its children when the method returns.
 */
#include "platform/dialogs/fltk_dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/dialogs/dialog_icon.h"
#include "platform/dialogs/label_text.h"
#include "platform/dialogs/modal_run.h"

namespace platform {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kTextWidthLimit = 380;
constexpr Fl_Font kFont = FL_HELVETICA;
constexpr Fl_Fontsize kFontSize = 14;

struct TextSize {
  int w = 0;
  int h = 0;
};

// The size `text` takes as a label, wrapped at `limit` pixels when it is wider.
TextSize MeasureText(const std::string& text, int limit) {
  fl_open_display();
  fl_font(kFont, kFontSize);
  TextSize size;
  // With a width of 0 fl_measure breaks lines only at newlines; the second call passes the limit
  // as the wrap width and gets back the size of the wrapped text.
  fl_measure(text.c_str(), size.w, size.h);
  if (size.w > limit) {
    size.w = limit;
    size.h = 0;
    fl_measure(text.c_str(), size.w, size.h);
  }
  return size;
}

// FLTK insets a left-aligned label by this much on each side.
constexpr int kLabelInset = 3;

// A label box around text of the measured size.
Fl_Box* AddText(const std::string& text, int x, int y, const TextSize& size) {
  // Shifting left by the inset puts the text itself at x. The width less both insets is size.w +
  // 1, so lines that fitted when measured do not wrap again.
  auto* box = new Fl_Box(x - kLabelInset, y, size.w + 2 * kLabelInset + 1, size.h);
  box->copy_label(text.c_str());
  box->labelfont(kFont);
  box->labelsize(kFontSize);
  box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  return box;
}

void HideWindow(Fl_Widget* widget, void*) {
  widget->window()->hide();
}

// What the input box's buttons report back to the code that opened it.
struct InputAnswer {
  bool accepted = false;
};

// The flag is set only here, so Cancel, Escape and the close button all leave it false.
void AcceptInput(Fl_Widget* widget, void* answer) {
  static_cast<InputAnswer*>(answer)->accepted = true;
  widget->window()->hide();
}

}  // namespace

FltkDialogs::FltkDialogs(unsigned long return_window) : return_window_(return_window) {}

void FltkDialogs::MessageBox(const std::string& text, const std::string& title, MessageIcon icon) {
  const std::string label = PlainLabelText(text);
  const TextSize size = MeasureText(label, kTextWidthLimit);
  const bool has_icon = icon != MessageIcon::NoIcon;
  const int text_x = has_icon ? kMargin * 2 + kIconSize : kMargin;
  const int body_h = std::max(size.h, has_icon ? kIconSize : 0);
  // The button and its margins set the least width: a text 40 wide without an icon needs 64, so
  // the box becomes 104.
  const int width = std::max(text_x + size.w + kMargin, kButtonWidth + 2 * kMargin);
  const int height = kMargin + body_h + kMargin + kButtonHeight + kMargin;

  Fl_Window window(width, height);
  window.copy_label(title.c_str());
  if (has_icon) new DialogIcon(kMargin, kMargin, kIconSize, icon);
  // A text lower than the icon is centred beside it: 16 high next to 32, it starts 8 below the
  // margin.
  AddText(label, text_x, kMargin + std::max(0, (body_h - size.h) / 2), size);
  auto* ok = new Fl_Return_Button((width - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                                  kButtonWidth, kButtonHeight, "OK");
  ok->callback(HideWindow);
  window.end();
  // Escape or the window manager's close button close the box like OK.
  window.callback([](Fl_Widget* w, void*) { w->hide(); });
  RunModal(window, *ok, return_window_);
}

std::string FltkDialogs::InputBox(const std::string& prompt, const std::string& title) {
  const std::string label = PlainLabelText(prompt);
  const int prompt_w = 260;
  const TextSize size = MeasureText(label, prompt_w);
  const int input_h = 26;
  const int buttons_x = kMargin + prompt_w + kMargin;
  const int width = buttons_x + kButtonWidth + kMargin;
  const int upper_h = std::max(size.h, 2 * kButtonHeight + 6);
  const int height = kMargin + upper_h + kMargin + input_h + kMargin;

  // Declared before the window, so it outlives the OK button that holds its address.
  InputAnswer answer;
  Fl_Window window(width, height);
  window.copy_label(title.c_str());
  AddText(label, kMargin, kMargin, size);
  auto* ok = new Fl_Return_Button(buttons_x, kMargin, kButtonWidth, kButtonHeight, "OK");
  ok->callback(AcceptInput, &answer);
  auto* cancel =
      new Fl_Button(buttons_x, kMargin + kButtonHeight + 6, kButtonWidth, kButtonHeight, "Cancel");
  cancel->callback(HideWindow);
  auto* input = new Fl_Input(kMargin, height - kMargin - input_h, width - 2 * kMargin, input_h);
  input->textfont(kFont);
  input->textsize(kFontSize);
  window.end();
  // Escape or the window manager's close button cancel.
  window.callback([](Fl_Widget* w, void*) { w->hide(); });
  RunModal(window, *input, return_window_);
  // Hiding the window does not delete the input, so its value can still be read. OK on an empty
  // field gives the same result as Cancel.
  return answer.accepted ? std::string(input->value()) : std::string();
}

}  // namespace platform
