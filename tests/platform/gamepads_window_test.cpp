// The game controllers beside the real game window, which handles SDL's events itself.

// clang-format off
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>
// clang-format on

#include "platform/doubles/scripted_keyboard.h"
#include "platform/sdl_gamepads.h"
#include "platform/sdl_window.h"
#include "tests/platform/virtual_pad.h"

namespace platform {
namespace {

// The window stays hidden, so it never has the keyboard focus: pads must count all the same, and
// the window taking SDL's controller events off the queue must not hide plugs, pulls or presses.
TEST(GamepadsBesideTheWindow, CountWithoutTheFocusWhateverEventsTheWindowTakes) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  SdlWindow window(PONDIX_BIN_DIR);
  SdlGamepads pads;
  pads.Acquire();
  ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr);

  KeyState keys{};
  pondix_test::VirtualPad pad;
  window.DoEvents();
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  pad.SetStick(0, -30000);
  window.DoEvents();
  pads.GetDeviceState(keys);
  EXPECT_EQ(keys, KeysHeld({scan::kReturn, scan::kUp}));
  EXPECT_EQ(pads.Connected(), 1u);

  pad.Release(SDL_CONTROLLER_BUTTON_A);
  window.DoEvents();
  pads.GetDeviceState(keys);
  EXPECT_EQ(keys, KeysHeld({scan::kUp}));

  pad.Unplug();
  window.DoEvents();
  pads.GetDeviceState(keys);
  EXPECT_EQ(keys, KeyState{});
  EXPECT_EQ(pads.Connected(), 0u);
}

}  // namespace
}  // namespace platform
