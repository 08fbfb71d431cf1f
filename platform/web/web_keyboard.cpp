#include "platform/web/web_keyboard.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

struct CodeKey {
  const char* code;  // KeyboardEvent.code: the key's place, whatever the layout
  int scan_code;
};

constexpr CodeKey kCodeKeys[] = {
    {"ArrowUp", scan::kUp},       {"ArrowDown", scan::kDown}, {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight}, {"Enter", scan::kReturn},   {"NumpadEnter", scan::kReturn},
    {"Escape", scan::kEscape},    {"Insert", scan::kInsert},  {"Delete", scan::kDelete},
    {"Home", scan::kHome},        {"End", scan::kEnd},        {"ShiftRight", scan::kRightShift},
};

struct ButtonKey {
  const char* selector;
  int scan_code;
};

constexpr ButtonKey kButtonKeys[] = {
    {"#key-escape", scan::kEscape}, {"#view-1", scan::kInsert}, {"#view-2", scan::kDelete},
    {"#view-3", scan::kHome},       {"#view-4", scan::kEnd},
};

// How long a touch's or a button's keystroke holds its key: a quick key press.
constexpr double kKeystrokeMs = 120;
// A touch that moves less than this many CSS pixels is a tap.
constexpr double kSwipeDistance = 30;

// True while the page's own fields or dialogs have the keys.
// JavaScript of the page: not C++ to format.
// clang-format off
EM_JS(int, PageTakesKeys, (), { return pondixPage.takesKeys() ? 1 : 0; });
EM_JS(int, PageTurnDue, (), { return pondixPage.turnDue() ? 1 : 0; });
EM_ASYNC_JS(void, GivePageTurn, (), { await pondixPage.yieldTurn(); });
// clang-format on

EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* event, void* keyboard) {
  return static_cast<WebKeyboard*>(keyboard)->OnKey(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
}

EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* event, void* data) {
  auto* keyboard = static_cast<WebKeyboard*>(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      keyboard->OnTouchStart(touch.targetX, touch.targetY);
    } else {
      keyboard->OnTouchEnd(touch.targetX, touch.targetY);
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made of the touch
}

EM_BOOL ButtonClick(int, const EmscriptenMouseEvent*, void* data) {
  const auto* binding = static_cast<const WebKeyboard::Binding*>(data);
  binding->keyboard->Press(binding->scan_code);
  return EM_TRUE;
}

EM_BOOL FocusLost(int, const EmscriptenFocusEvent*, void* keyboard) {
  static_cast<WebKeyboard*>(keyboard)->ReleaseAll();
  return EM_FALSE;
}

}  // namespace

WebKeyboard::WebKeyboard() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyEvent);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, FocusLost);
  emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, TouchEvent);
  emscripten_set_touchend_callback("#canvas", this, EM_TRUE, TouchEvent);
  for (std::size_t i = 0; i < std::size(kButtonKeys); ++i) {
    buttons_[i] = {this, kButtonKeys[i].scan_code};
    emscripten_set_click_callback(kButtonKeys[i].selector, &buttons_[i], EM_TRUE, ButtonClick);
  }
}

WebKeyboard::~WebKeyboard() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, nullptr);
  for (const ButtonKey& button : kButtonKeys)
    emscripten_set_click_callback(button.selector, nullptr, EM_TRUE, nullptr);
}

void WebKeyboard::Acquire() {
  acquired_ = true;
}

void WebKeyboard::GetDeviceState(KeyState& keys) {
  if (!acquired_) throw std::runtime_error("keyboard: the device is not acquired");
  // Frames that neither wait nor draw (a replay passing over the part before the watched game)
  // still read the keys: the browser gets its turn here when it has had none for a while, and its
  // key events are then in the state read below.
  if (PageTurnDue()) GivePageTurn();
  const double now = emscripten_get_now();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool stroke = unread_[i] || now < pressed_until_[i];
    keys[i] = (held_[i] != 0 || stroke) ? 0x80 : 0;
    unread_[i] = false;
  }
}

bool WebKeyboard::OnKey(const char* code, bool down) {
  for (const CodeKey& key : kCodeKeys) {
    if (std::strcmp(code, key.code) != 0) continue;
    if (down && PageTakesKeys()) return false;  // typed into the page's field or dialog
    held_[key.scan_code] = down ? 0x80 : 0;
    // A key pressed and let go between two reads still counts once.
    if (down) unread_[key.scan_code] = true;
    return true;
  }
  return false;  // the browser's own keys (reload, zoom, ...) stay the browser's
}

void WebKeyboard::OnTouchStart(double x, double y) {
  touch_x_ = x;
  touch_y_ = y;
  touching_ = true;
}

void WebKeyboard::OnTouchEnd(double x, double y) {
  if (!touching_) return;
  touching_ = false;
  const double dx = x - touch_x_;
  const double dy = y - touch_y_;
  if (std::fabs(dx) < kSwipeDistance && std::fabs(dy) < kSwipeDistance) {
    Press(scan::kReturn);
  } else if (std::fabs(dx) > std::fabs(dy)) {
    Press(dx < 0 ? scan::kLeft : scan::kRight);
  } else {
    Press(dy < 0 ? scan::kUp : scan::kDown);
  }
}

void WebKeyboard::Press(int scan_code) {
  pressed_until_[scan_code] = emscripten_get_now() + kKeystrokeMs;
  unread_[scan_code] = true;
}

void WebKeyboard::ReleaseAll() {
  held_.fill(0);
}

}  // namespace platform
