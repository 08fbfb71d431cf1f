#include <gtest/gtest.h>

#include "platform/x11_keyboard.h"

namespace platform {
namespace {

XKeymap WithKeysDown(std::initializer_list<int> x_keycodes) {
  XKeymap keymap{};
  for (int code : x_keycodes)
    keymap[code / 8] = static_cast<char>(keymap[code / 8] | (1 << (code % 8)));
  return keymap;
}

TEST(KeyStateFromXKeymap, EachGameKeyLandsOnItsScanCode) {
  struct Case {
    const char* key;
    int x_keycode;
    int scan_code;
  };
  const Case cases[] = {
      {"Escape", 9, scan::kEscape},
      {"Return", 36, scan::kReturn},
      {"Shift_R", 62, scan::kRightShift},
      {"Home", 110, scan::kHome},
      {"Up", 111, scan::kUp},
      {"Left", 113, scan::kLeft},
      {"Right", 114, scan::kRight},
      {"End", 115, scan::kEnd},
      {"Down", 116, scan::kDown},
      {"Insert", 118, scan::kInsert},
      {"Delete", 119, scan::kDelete},
  };
  for (const Case& c : cases) {
    const KeyState keys = KeyStateFromXKeymap(WithKeysDown({c.x_keycode}));
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(keys[code], code == c.scan_code ? 0x80 : 0) << c.key << " at scan code " << code;
    }
  }
}

TEST(KeyStateFromXKeymap, OtherKeysAreNeverReported) {
  // Letters, left shift, keypad Enter, keypad arrows and Home, Control: none is a game key.
  const KeyState keys =
      KeyStateFromXKeymap(WithKeysDown({38, 24, 50, 104, 79, 80, 83, 85, 88, 37, 105}));
  for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], 0) << code;
}

TEST(KeyStateFromXKeymap, SeveralKeysAtOnce) {
  const KeyState keys = KeyStateFromXKeymap(WithKeysDown({114, 111, 62}));
  EXPECT_EQ(keys[scan::kRight], 0x80);
  EXPECT_EQ(keys[scan::kUp], 0x80);
  EXPECT_EQ(keys[scan::kRightShift], 0x80);
  EXPECT_EQ(keys[scan::kLeft], 0);
}

TEST(X11Keyboard, ReadsBeforeAcquireFail) {
  X11Keyboard keyboard;
  KeyState keys{};
  EXPECT_THROW(keyboard.GetDeviceState(keys), std::runtime_error);
}

}  // namespace
}  // namespace platform
