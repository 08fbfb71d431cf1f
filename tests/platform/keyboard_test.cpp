#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/spawn_launcher.h"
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

// A key pressed on the X server shows in the state read, with no window of ours focused.
TEST(X11Keyboard, SeesKeysHeldOnTheServer) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  X11Keyboard keyboard;
  keyboard.Acquire();
  SpawnLauncher launcher;
  auto press = [&](const char* action, const char* key) {
    launcher.Start({"xdotool", action, key});
    for (int status : launcher.WaitAll()) ASSERT_EQ(status, 0) << action << " " << key;
  };
  KeyState keys{};
  press("keydown", "End");
  keyboard.GetDeviceState(keys);
  EXPECT_EQ(keys[scan::kEnd], 0x80);
  press("keyup", "End");
  keyboard.GetDeviceState(keys);
  EXPECT_EQ(keys[scan::kEnd], 0);
}

}  // namespace
}  // namespace platform
